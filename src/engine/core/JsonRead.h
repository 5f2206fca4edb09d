#pragma once

#include "engine/core/Json.h"

#include <cfloat>
#include <cmath>
#include <concepts>
#include <cstdint>
#include <deque>
#include <list>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// A stored value that does not fit the field it is read into; the message names the path to it.
class JsonReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // The same error one level up: "<step>.<path>: <what>".
    [[nodiscard]] JsonReadError Within(const std::string& step) const {
        const std::string inner = what();
        return JsonReadError(step + (inner.starts_with("[") || inner.starts_with(":") ? "" : ".") + inner);
    }
};

// Strict reads of stored values into typed fields, for data the game saved itself. The stored type must be the
// field's: an integer field takes an integer within its range (never a float, a string or a boolean), a float field
// any number within its range, a boolean only a boolean, a string only a string; an enumeration reads as its
// number; lists, sets and maps check every element and key. Nothing converts by a cast that could wrap or be
// undefined. A mismatch throws JsonReadError; other class types read through their own from_json, whose library
// errors become JsonReadError too.
template <typename T> void ReadJson(const Json& json, T& value);
template <typename T> void ReadJson(const Json& json, std::optional<T>& value);
template <typename T, typename C, typename A> void ReadJson(const Json& json, std::set<T, C, A>& value);
template <typename A, typename B> void ReadJson(const Json& json, std::pair<A, B>& value);
template <typename K, typename V, typename C, typename A> void ReadJson(const Json& json, std::map<K, V, C, A>& value);

namespace json_read {

[[noreturn]] inline void Mismatch(const char* expected, const Json& json) {
    std::string found = json.type_name();
    if (json.is_primitive()) {
        std::string text = json.dump(-1, ' ', false, Json::error_handler_t::replace);
        found += " " + (text.size() > 40 ? text.substr(0, 40) + "..." : text);
    }
    throw JsonReadError(std::string(": expected ") + expected + ", found " + found);
}

template <typename T>
concept Integer = std::is_integral_v<T> && !std::is_same_v<T, bool>;
template <typename T>
concept Text = std::is_same_v<T, std::string>;
template <typename T> struct IsList : std::false_type {};
template <typename T, typename A> struct IsList<std::vector<T, A>> : std::true_type {};
template <typename T, typename A> struct IsList<std::deque<T, A>> : std::true_type {};
template <typename T, typename A> struct IsList<std::list<T, A>> : std::true_type {};

template <typename T> struct IsPair : std::false_type {};
template <typename A, typename B> struct IsPair<std::pair<A, B>> : std::true_type {};

// Element `index` of a list, pair or map entry. A pair is built from its two values, never default-constructed:
// its members may not be default-constructible where the record that holds them is declared.
template <typename T> T Element(const Json& json, std::size_t index) {
    try {
        if constexpr (IsPair<T>::value) {
            if (!json.is_array() || json.size() != 2) {
                Mismatch("a pair", json);
            }
            return T(Element<typename T::first_type>(json[0], 0), Element<typename T::second_type>(json[1], 1));
        } else {
            T item{};
            ReadJson(json, item);
            return item;
        }
    } catch (const JsonReadError& error) {
        throw error.Within("[" + std::to_string(index) + "]");
    }
}

inline const Json& ArrayOf(const Json& json, const char* expected) {
    if (!json.is_array()) {
        Mismatch(expected, json);
    }
    return json;
}

} // namespace json_read

template <typename T> void ReadJson(const Json& json, T& value) {
    using namespace json_read;
    if constexpr (std::is_same_v<T, Json>) {
        value = json;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) {
            Mismatch("a boolean", json);
        }
        value = json.get<bool>();
    } else if constexpr (Integer<T>) {
        if (json.is_number_unsigned()) {
            const auto number = json.get<std::uint64_t>();
            if (!std::in_range<T>(number)) {
                Mismatch("an integer within the field's range", json);
            }
            value = static_cast<T>(number);
        } else if (json.is_number_integer()) {
            const auto number = json.get<std::int64_t>();
            if (!std::in_range<T>(number)) {
                Mismatch("an integer within the field's range", json);
            }
            value = static_cast<T>(number);
        } else {
            Mismatch("an integer", json);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) {
            Mismatch("a number", json);
        }
        const double number = json.get<double>();
        if constexpr (std::is_same_v<T, float>) {
            if (std::abs(number) > FLT_MAX) {
                Mismatch("a number within the field's range", json);
            }
        }
        value = static_cast<T>(number);
    } else if constexpr (std::is_enum_v<T>) {
        std::underlying_type_t<T> number{};
        ReadJson(json, number);
        value = static_cast<T>(number);
    } else if constexpr (Text<T>) {
        if (!json.is_string()) {
            Mismatch("a string", json);
        }
        value = json.get_ref<const std::string&>();
    } else if constexpr (IsList<T>::value) {
        const Json& items = ArrayOf(json, "a list");
        value.clear();
        if constexpr (requires { value.reserve(items.size()); }) {
            value.reserve(items.size());
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            value.push_back(Element<typename T::value_type>(items[i], i));
        }
    } else {
        try {
            json.get_to(value);
        } catch (const Json::exception& error) {
            throw JsonReadError(std::string(": ") + error.what());
        }
    }
}

template <typename T> void ReadJson(const Json& json, std::optional<T>& value) {
    if (json.is_null()) {
        value.reset();
        return;
    }
    T inner{};
    ReadJson(json, inner);
    value = std::move(inner);
}

template <typename T, typename C, typename A> void ReadJson(const Json& json, std::set<T, C, A>& value) {
    const Json& items = json_read::ArrayOf(json, "a set");
    value.clear();
    // The game writes sets in order, so each element goes at the end, found without a search.
    for (std::size_t i = 0; i < items.size(); ++i) {
        value.insert(value.end(), json_read::Element<T>(items[i], i));
    }
}

template <typename A, typename B> void ReadJson(const Json& json, std::pair<A, B>& value) {
    if (!json.is_array() || json.size() != 2) {
        json_read::Mismatch("a pair", json);
    }
    value = std::pair<A, B>(json_read::Element<A>(json[0], 0), json_read::Element<B>(json[1], 1));
}

// A map with string keys is stored as an object; any other key type as a list of [key, value] pairs. The game writes
// either in key order, so each entry goes at the end, found without a search.
template <typename K, typename V, typename C, typename A> void ReadJson(const Json& json, std::map<K, V, C, A>& value) {
    value.clear();
    if constexpr (std::is_same_v<K, std::string>) {
        if (!json.is_object()) {
            json_read::Mismatch("a map", json);
        }
        for (auto it = json.begin(); it != json.end(); ++it) {
            V item{};
            try {
                ReadJson(it.value(), item);
            } catch (const JsonReadError& error) {
                throw error.Within("[\"" + it.key() + "\"]");
            }
            value.emplace_hint(value.end(), it.key(), std::move(item));
        }
    } else {
        const Json& entries = json_read::ArrayOf(json, "a map");
        for (std::size_t i = 0; i < entries.size(); ++i) {
            value.insert(value.end(), json_read::Element<std::pair<K, V>>(entries[i], i));
        }
    }
}

// The field `key` of an object, read strictly; absent or null keeps `value`. Not an object throws.
template <typename T> void ReadJsonField(const Json& object, const char* key, T& value) {
    if (!object.is_object()) {
        json_read::Mismatch("a record", object);
    }
    auto it = object.find(std::string_view(key));
    if (it == object.end() || it->is_null()) {
        return;
    }
    try {
        ReadJson(*it, value);
    } catch (const JsonReadError& error) {
        throw error.Within(key);
    }
}

} // namespace engine
