#pragma once

#include "engine/core/Json.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

#include <filesystem>
#include <string>

namespace engine {

// The device's key-value preferences (ints, floats, strings), kept in "prefs.json" in the data folder. They are
// apart from the save file, so they survive a profile reset and a cloud download. Every change is written at once,
// atomically; a failed write is logged, the value stays in memory and the next change or Save writes it.
class Preferences {
public:
    static constexpr const char* FileName = "prefs.json";

    // Reads "prefs.json" of `folder`; an unreadable file is kept aside and the preferences start empty.
    explicit Preferences(const DataFolder& folder);

    // The game's preferences, in the shared data folder.
    static Preferences& Shared();

    bool HasKey(const std::string& key) const;
    // Each getter answers `fallback` when the key is missing or holds another type.
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0.0f) const;
    std::string GetString(const std::string& key, const std::string& fallback = "") const;

    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // Writes the preferences when a change is not on disk yet.
    WriteResult Save();

private:
    void Set(const std::string& key, Json value);
    void Load();

    std::filesystem::path file;
    Json values = Json::object();
    bool unsaved = false;
};

} // namespace engine
