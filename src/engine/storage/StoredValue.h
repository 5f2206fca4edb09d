#pragma once

#include "engine/core/Json.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// One key's value in a save file's document, never changed once made, so the store and the writes queued on the
// worker thread share it without locks. It is either the JSON read from the file or a copy of a value saved since;
// a copy is converted to JSON only when the worker writes the file, so the saving thread pays for the copy alone.
class StoredValue {
public:
    explicit StoredValue(Json json) : json(std::move(json)) {}

    // Keeps `value` as it is now. JSON, text, pointers and views are converted at once: they are cheap to convert,
    // and what a pointer or view shows may change or go.
    template <typename T> static std::shared_ptr<const StoredValue> Snapshot(T value) {
        if constexpr (std::is_same_v<T, Json> || std::is_pointer_v<T> || std::is_convertible_v<T, std::string_view>) {
            return std::make_shared<const StoredValue>(Json(std::move(value)));
        } else {
            auto held = std::make_shared<const T>(std::move(value));
            return std::shared_ptr<const StoredValue>(new StoredValue([held] { return Json(*held); }));
        }
    }

    // The JSON read from the file; null for a value saved since.
    const Json* Read() const { return convert ? nullptr : &json; }
    // Appends the value's JSON text, as Json::dump writes it (invalid UTF-8 replaced). Throws when a saved value
    // does not convert.
    void AppendTo(std::string& text) const;

private:
    explicit StoredValue(std::function<Json()> convert) : convert(std::move(convert)) {}

    Json json;
    std::function<Json()> convert;
};

} // namespace engine
