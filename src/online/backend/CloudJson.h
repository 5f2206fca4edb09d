#pragma once

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"

#include <string>

// The backend's answers and requests as records. An answer is outside input: a field of the wrong type or out of
// its field's range keeps its default instead of failing the whole answer or being wrapped into range. Requests
// are written with their keys in the record's declaration order.
namespace CloudJson {

struct LenientReader {
    const engine::Json& json;
    template <typename T> void operator()(const char* key, T& value) {
        const auto it = json.find(key);
        if (it == json.end() || it->is_null()) {
            return;
        }
        T read = value;
        try {
            engine::ReadJson(*it, read);
        } catch (const engine::JsonReadError&) {
            return;
        } catch (const engine::Json::exception&) {
            return;
        }
        value = std::move(read);
    }
};

// Reads what an object holds into the record; anything but an object leaves it as it is.
template <typename Record> void Read(const engine::Json& json, Record& record) {
    if (!json.is_object()) {
        return;
    }
    LenientReader reader{json};
    Record::Fields(record, reader);
}

struct OrderedWriter {
    std::string& text;
    bool first = true;
    template <typename T> void operator()(const char* key, const T& value) {
        text += first ? "" : ",";
        first = false;
        text += engine::Json(key).dump() + ":" + Text(value);
    }
    template <typename T> static std::string Text(const T& value) {
        if constexpr (requires(const T& record, OrderedWriter& writer) { T::Fields(record, writer); }) {
            return Write(value);
        } else {
            return engine::Json(value).dump(-1, ' ', false, engine::Json::error_handler_t::replace);
        }
    }
    template <typename Record> static std::string Write(const Record& record) {
        std::string text = "{";
        OrderedWriter writer{text};
        Record::Fields(record, writer);
        return text + "}";
    }
};

// The record as one compact JSON object, its keys in declaration order.
template <typename Record> std::string Write(const Record& record) {
    return OrderedWriter::Write(record);
}

} // namespace CloudJson
