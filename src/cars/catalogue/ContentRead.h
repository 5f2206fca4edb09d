#pragma once

#include "engine/core/Json.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstddef>
#include <string_view>

namespace Module::Cars::ContentRead {

// An enumeration field of catalogue data, written by name ("CLASSIC") or by number; names[i] is the name of value
// i. Anything else (a missing field, an unknown name, a number out of range) keeps the fallback.
template <typename E, std::size_t N>
E Enum(const engine::Json& object, const char* key, E fallback, const std::array<std::string_view, N>& names) {
    const engine::Json value = engine::JsonValue(object, key, engine::Json());
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        for (std::size_t i = 0; i < N; ++i) {
            if (names[i] == text) {
                return static_cast<E>(i);
            }
        }
    } else if (value.is_number_integer()) {
        const auto number = value.get<long long>();
        if (number >= 0 && number < static_cast<long long>(N)) {
            return static_cast<E>(number);
        }
    }
    return fallback;
}

// A 3-vector field written as [x, y, z]; the fallback for anything else.
engine::Vector3 Vector(const engine::Json& object, const char* key, engine::Vector3 fallback);

} // namespace Module::Cars::ContentRead
