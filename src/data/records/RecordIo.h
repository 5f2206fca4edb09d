#pragma once

#include "engine/core/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <optional>

// The saved form of the player records. Each record lists its saved fields once, in a static template
// `Fields(self, visit)` that calls visit(name, field) per field; its to_json and from_json pair hands that list to
// Write and Read. The field name is the key, so the file format of a record is the list in its header.
//
// Reading starts from the record's constructor values and takes each field that the stored form holds and that
// converts; a missing or mistyped field keeps its constructor value, a stored name the record no longer has is
// skipped. Lists, sets, queues and maps that are missing read as empty.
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

template <typename T> void ReadValue(const engine::Json& json, const char* key, T& value) {
    value = engine::JsonValue(json, key, value);
}
// Absent, null or unreadable is no value.
template <typename T> void ReadValue(const engine::Json& json, const char* key, std::optional<T>& value) {
    value.reset();
    auto it = json.find(key);
    if (it == json.end() || it->is_null()) {
        return;
    }
    try {
        value = it->template get<T>();
    } catch (const engine::Json::exception&) {
        value.reset();
    }
}
inline void ReadValue(const engine::Json& json, const char* key, engine::Color& color) {
    const engine::Json& stored = engine::JsonValue(json, key, engine::Json::object());
    color = {engine::JsonValue(stored, "r", color.r), engine::JsonValue(stored, "g", color.g),
             engine::JsonValue(stored, "b", color.b), engine::JsonValue(stored, "a", color.a)};
}
inline void ReadValue(const engine::Json& json, const char* key, engine::Vector2& vector) {
    const engine::Json& stored = engine::JsonValue(json, key, engine::Json::object());
    vector = {engine::JsonValue(stored, "x", vector.x), engine::JsonValue(stored, "y", vector.y)};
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

// A stored form that is not an object leaves the record at its constructor values.
template <typename Record> void Read(const engine::Json& json, Record& record) {
    if (!json.is_object()) {
        return;
    }
    Reader reader{json};
    Record::Fields(record, reader);
}

} // namespace RecordIo
