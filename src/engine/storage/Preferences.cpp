/*
 * Keeps all settings as one JSON object in memory and mirrors it to a file. The file is read once,
 * at construction; getters look only at memory, while each change marks the object unsaved and
 * rewrites the whole file. The unsaved mark is cleared only by a successful write, so it carries a
 * failed one over to the next attempt.
 */
#include "engine/storage/Preferences.h"

#include "engine/core/Json.h"
#include "engine/core/Log.h"

#include <chrono>

namespace engine {

namespace {

std::int64_t UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// `isType` points to one of Json's own type tests; it runs before the conversion, so a value of
// another type yields the fallback instead of an exception.
template <typename T, typename IsType> T Get(const Json& values, const std::string& key, T fallback, IsType isType) {
    auto it = values.find(key);
    if (it == values.end() || !((*it).*isType)()) {
        return fallback;
    }
    return it->template get<T>();
}

} // namespace

Preferences::Preferences(const DataFolder& folder) : file(folder.Path() / FileName) {
    Load();
}

Preferences& Preferences::Shared() {
    static Preferences shared(DataFolder::Shared());
    return shared;
}

void Preferences::Load() {
    // A missing file is the normal first run, so it is neither logged nor kept aside.
    if (!AtomicFile::Exists(file)) {
        return;
    }
    std::optional<Bytes> bytes = AtomicFile::Read(file);
    std::optional<Json> parsed = bytes ? ParseJson(ToString(*bytes)) : std::nullopt;
    // Valid JSON is not enough: a file holding [1, 2] has no keys to look up and is treated as
    // unreadable.
    if (parsed && parsed->is_object()) {
        values = std::move(*parsed);
        return;
    }
    Log::Error("The preferences in {} could not be read; starting with none", file.string());
    AtomicFile::KeepAside(file, UnixNow());
}

bool Preferences::HasKey(const std::string& key) const {
    return values.contains(key);
}

int Preferences::GetInt(const std::string& key, int fallback) const {
    return Get(values, key, fallback, &Json::is_number_integer);
}

float Preferences::GetFloat(const std::string& key, float fallback) const {
    // A whole number set as a float is written as 2.0 and still reads back as a float; a value
    // stored with SetInt gives the fallback here.
    return Get(values, key, fallback, &Json::is_number_float);
}

std::string Preferences::GetString(const std::string& key, const std::string& fallback) const {
    return Get(values, key, fallback, &Json::is_string);
}

void Preferences::SetInt(const std::string& key, int value) {
    Set(key, value);
}

void Preferences::SetFloat(const std::string& key, float value) {
    Set(key, value);
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    Set(key, value);
}

void Preferences::DeleteKey(const std::string& key) {
    // erase answers how many entries went, so deleting a missing key causes no write.
    if (values.erase(key) > 0) {
        unsaved = true;
        Save();
    }
}

void Preferences::DeleteAll() {
    // An empty object, not a default Json: that would be null, which Load refuses on the next run.
    values = Json::object();
    unsaved = true;
    Save();
}

void Preferences::Set(const std::string& key, Json value) {
    values[key] = std::move(value);
    unsaved = true;
    Save();
}

WriteResult Preferences::Save() {
    if (!unsaved) {
        return {};
    }
    // With `replace`, invalid UTF-8 in a string becomes the replacement character; the default
    // handler would throw in the middle of a save.
    std::string text = values.dump(1, '\t', false, Json::error_handler_t::replace);
    WriteResult result = AtomicFile::Write(file, ToBytes(text));
    if (result.Succeeded()) {
        unsaved = false;
    } else {
        Log::Error("Could not save the preferences: {}", result.message);
    }
    return result;
}

} // namespace engine
