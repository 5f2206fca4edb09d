#pragma once

#include "engine/core/JsonFwd.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// The deepest nesting any file or server answer may hold. The game's own documents stay far below it; a deeper one
// is hostile or damaged, and would overflow the stack of the recursive writer and readers.
constexpr std::size_t MaxJsonDepth = 64;

// Parses without exceptions; an empty result means the text is not JSON or nests deeper than MaxJsonDepth. The tree
// is the one the library's own parser builds from the same text.
std::optional<Json> ParseJson(std::string_view text);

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
