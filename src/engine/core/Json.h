#pragma once

#include "engine/core/JsonFwd.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// Parses without exceptions; an empty result means the text is not JSON.
inline std::optional<Json> ParseJson(std::string_view text) {
    Json value = Json::parse(text.begin(), text.end(), nullptr, false);
    if (value.is_discarded()) {
        return std::nullopt;
    }
    return value;
}

// Reads one field with a default, so older or partial files still load.
template <typename T> T JsonValue(const Json& object, const char* key, T fallback) {
    if (!object.is_object()) {
        return fallback;
    }
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) {
        return fallback;
    }
    try {
        return it->template get<T>();
    } catch (const Json::exception&) {
        return fallback;
    }
}

} // namespace engine
