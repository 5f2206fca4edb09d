#pragma once

#include "engine/core/Json.h"

#include <array>
#include <string>

namespace engine {

// An enum field given by enumerator name or by number; anything else keeps the fallback.
template <typename E, std::size_t N>
E ReadEnum(const Json& data, const char* key, const std::array<const char*, N>& names, E fallback) {
    if (!data.is_object()) {
        return fallback;
    }
    auto it = data.find(key);
    if (it == data.end()) {
        return fallback;
    }
    if (it->is_number_integer()) {
        const int value = it->get<int>();
        return value >= 0 && value < static_cast<int>(N) ? static_cast<E>(value) : fallback;
    }
    if (it->is_string()) {
        for (std::size_t i = 0; i < N; ++i) {
            if (it->get<std::string>() == names[i]) {
                return static_cast<E>(i);
            }
        }
    }
    return fallback;
}

} // namespace engine
