#pragma once

#include "data/records/OrderedMapJson.h"
#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <optional>
#include <string_view>

// The saved form of the player records. Each record lists its saved fields once, in a static template
// `Fields(self, visit)` that calls visit(name, field) per field; its to_json and from_json pair hands that list to
// Write and Read. The field name is the key, so the file format of a record is the list in its header.
//
// Reading starts from the record's constructor values and takes each field that the stored form holds; a field
// that is missing or null keeps its constructor value, and a stored name the record no longer has is skipped. A
// field stored with the wrong type or out of its range (engine::ReadJson) is damage, not a default: the read
// throws engine::JsonReadError naming the field's path, and the whole load fails, so the file is never replaced by
// a silently emptied record.
namespace RecordIo {

template <typename T> void WriteValue(engine::Json& json, const T& value) {
    json = value;
}
template <typename T> void WriteValue(engine::Json& json, const std::optional<T>& value) {
    json = value ? engine::Json(*value) : engine::Json();
}
inline void WriteValue(engine::Json& json, const engine::Color& color) {
    json = {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}};
}
inline void WriteValue(engine::Json& json, const engine::Vector2& vector) {
    json = {{"x", vector.x}, {"y", vector.y}};
}

template <typename T> void ReadStored(const engine::Json& stored, T& value) {
    engine::ReadJson(stored, value);
}
inline void ReadStored(const engine::Json& stored, engine::Color& color);
inline void ReadStored(const engine::Json& stored, engine::Vector2& vector);

template <typename T> constexpr bool IsOptional = false;
template <typename T> constexpr bool IsOptional<std::optional<T>> = true;

// The field `key` of an object; absent or null keeps `value` (an optional's absence is no value).
template <typename T> void ReadValue(const engine::Json& json, const char* key, T& value) {
    // As a view, so the search measures the key once rather than at every comparison.
    auto it = json.find(std::string_view(key));
    if (it == json.end() || it->is_null()) {
        if constexpr (IsOptional<T>) {
            value.reset();
        }
        return;
    }
    try {
        ReadStored(*it, value);
    } catch (const engine::JsonReadError& error) {
        throw error.Within(key);
    }
}

inline void RequireObject(const engine::Json& json) {
    if (!json.is_object()) {
        engine::json_read::Mismatch("a record", json);
    }
}

inline void ReadStored(const engine::Json& stored, engine::Color& color) {
    RequireObject(stored);
    ReadValue(stored, "r", color.r);
    ReadValue(stored, "g", color.g);
    ReadValue(stored, "b", color.b);
    ReadValue(stored, "a", color.a);
}
inline void ReadStored(const engine::Json& stored, engine::Vector2& vector) {
    RequireObject(stored);
    ReadValue(stored, "x", vector.x);
    ReadValue(stored, "y", vector.y);
}

struct Writer {
    engine::Json& json;
    template <typename T> void operator()(const char* key, const T& value) { WriteValue(json[key], value); }
};

struct Reader {
    const engine::Json& json;
    template <typename T> void operator()(const char* key, T& value) { ReadValue(json, key, value); }
};

template <typename Record> void Write(engine::Json& json, const Record& record) {
    json = engine::Json::object();
    Writer writer{json};
    Record::Fields(record, writer);
}

// A stored form that is not an object is damage (a record stored as a string, say) and throws JsonReadError.
template <typename Record> void Read(const engine::Json& json, Record& record) {
    RequireObject(json);
    Reader reader{json};
    Record::Fields(record, reader);
}

} // namespace RecordIo
