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

namespace detail {

// Builds the document as the library's own parser does, but stops at the first array or object past the bound.
class DepthLimitedBuilder : public nlohmann::detail::json_sax_dom_parser<Json> {
public:
    explicit DepthLimitedBuilder(Json& root) : json_sax_dom_parser(root, false) {}

    bool start_object(std::size_t size) { return Enter() && json_sax_dom_parser::start_object(size); }
    bool start_array(std::size_t size) { return Enter() && json_sax_dom_parser::start_array(size); }
    bool end_object() {
        --depth;
        return json_sax_dom_parser::end_object();
    }
    bool end_array() {
        --depth;
        return json_sax_dom_parser::end_array();
    }

private:
    bool Enter() { return ++depth <= MaxJsonDepth; }

    std::size_t depth = 0;
};

} // namespace detail

// Parses without exceptions; an empty result means the text is not JSON or nests deeper than MaxJsonDepth.
inline std::optional<Json> ParseJson(std::string_view text) {
    Json value;
    detail::DepthLimitedBuilder builder(value);
    if (!Json::sax_parse(text.begin(), text.end(), &builder) || value.is_discarded()) {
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
