#pragma once

#include "engine/core/Json.h"
#include "engine/crypto/Bytes.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveFileResult.h"
#include "engine/storage/SaveFileSettings.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <optional>
#include <string>
#include <type_traits>

namespace engine {

// Keyed JSON values in one file of the data folder, plain or encrypted (SaveFileCipher), with a backup copy
// "<file>.bak" beside it. Every write replaces the whole file atomically. Nothing throws: each operation answers a
// status and a message. A file that cannot be decrypted or parsed answers Corrupt and is never written over by
// Save or DeleteKey; the caller keeps it aside, restores the backup or replaces it with SaveRawBytes.
class SaveFileStore {
public:
    // A store in the shared data folder.
    explicit SaveFileStore(SaveFileSettings settings);
    SaveFileStore(const DataFolder& folder, SaveFileSettings settings);

    const SaveFileSettings& Settings() const { return settings; }
    // Empty when the settings were refused (a bad file name, encryption without a password); every operation
    // then fails with the reason.
    const std::filesystem::path& FilePath() const { return file; }
    std::filesystem::path BackupPath() const;

    // Ok with true or false (false when there is no file); an unreadable file is an error, not "no key".
    SaveFileValue<bool> KeyExists(const std::string& key) const;
    // The value under `key`, converted with from_json when T is not Json; NotFound when the file or key is missing,
    // WrongType when the stored value does not convert.
    template <typename T = Json> SaveFileValue<T> Load(const std::string& key) const;
    // Stores `value` (converted with to_json) under `key`, keeping the file's other keys.
    template <typename T> SaveFileResult Save(const std::string& key, const T& value);
    // Ok when the key is gone afterwards, whether or not it was there.
    SaveFileResult DeleteKey(const std::string& key);

    bool FileExists() const;
    // Ok when the file is gone afterwards; the backup stays.
    SaveFileResult DeleteFile();
    // The file exactly as stored (encrypted when the settings encrypt), for moving it to another device.
    SaveFileValue<Bytes> LoadRawBytes() const;
    // Replaces the file by `bytes` unchanged, the counterpart of LoadRawBytes.
    SaveFileResult SaveRawBytes(const Bytes& bytes);
    // The file's last write time in Unix seconds (UTC).
    SaveFileValue<std::int64_t> LastWriteTime() const;

    // Copies the file as stored to the backup; NotFound when there is no file.
    SaveFileResult CreateBackup();
    // Copies the backup over the file; NotFound (and nothing changed) when there is no backup.
    SaveFileResult RestoreBackup();
    // Moves a file that failed to load to "<file>.corrupt-<unix time>"; answers its new path.
    std::optional<std::filesystem::path> KeepAside();

private:
    struct Document {
        Json values = Json::object();
        // The salt an encrypted file was written under, reused so its cached key serves the next write.
        Bytes salt;
    };

    SaveFileValue<Json> LoadJson(const std::string& key) const;
    SaveFileResult SaveJson(const std::string& key, Json value);
    SaveFileValue<Document> ReadDocument() const;
    SaveFileValue<Document> Decode(const Bytes& stored) const;
    SaveFileResult WriteDocument(const Document& document);
    SaveFileResult Refusal() const;

    SaveFileSettings settings;
    std::filesystem::path file;
    // Why the settings are refused (a bad file name, encryption without a password); empty when they are fine.
    std::string configurationError;
};

template <typename T> SaveFileValue<T> SaveFileStore::Load(const std::string& key) const {
    SaveFileValue<Json> stored = LoadJson(key);
    if constexpr (std::is_same_v<T, Json>) {
        return stored;
    } else {
        if (!stored.value) {
            return {{stored.status, stored.message}, std::nullopt};
        }
        try {
            return {{}, stored.value->template get<T>()};
        } catch (const std::exception& error) {
            return {{SaveFileStatus::WrongType,
                     "The value of \"" + key + "\" in " + settings.fileName + " has the wrong type: " + error.what()},
                    std::nullopt};
        }
    }
}

template <typename T> SaveFileResult SaveFileStore::Save(const std::string& key, const T& value) {
    Json json;
    try {
        json = value;
    } catch (const std::exception& error) {
        return {SaveFileStatus::Failed,
                "The value of \"" + key + "\" for " + settings.fileName + " could not be converted: " + error.what()};
    }
    return SaveJson(key, std::move(json));
}

} // namespace engine
