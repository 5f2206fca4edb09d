#pragma once

#include "engine/core/Json.h"
#include "engine/core/JsonRead.h"
#include "engine/crypto/Bytes.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveFileResult.h"
#include "engine/storage/SaveFileSettings.h"
#include "engine/storage/StoredValue.h"
#include "engine/storage/WriteQueue.h"

#include <cstdint>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace engine {

// A write of a save file that the worker thread may not have finished yet. A write refused before it was queued
// (a damaged file, a value that does not convert) is finished from the start.
class PendingSave {
public:
    PendingSave() = default;
    explicit PendingSave(SaveFileResult refused) : refused(std::move(refused)) {}
    explicit PendingSave(std::shared_ptr<const PendingWrite> write) : write(std::move(write)) {}

    bool Done() const { return !write || write->Done(); }
    // The outcome; blocks until the write has ended.
    SaveFileResult Wait() const;

private:
    SaveFileResult refused;
    std::shared_ptr<const PendingWrite> write;
};

// Keyed JSON values in one file of the data folder, plain or encrypted (SaveFileCipher), with a backup copy
// "<file>.bak" beside it. Nothing throws: each operation answers a status and a message.
//
// The document is kept in memory once read, so a write never reads the file first. Writes replace the whole file
// atomically on the shared WriteQueue: the calling thread only keeps a copy of the saved value; converting it,
// serialising the document, encrypting and the durable write run on the worker thread, and every read of the file
// waits for the writes queued before it. A file that cannot be read (damaged, undecryptable, not a regular file, nested
// too deep, or a value of the wrong type) answers Corrupt or WrongType and is never written over by Save or DeleteKey;
// the caller keeps it aside, restores the backup or replaces it with SaveRawBytes.
class SaveFileStore {
public:
    // The largest file read; anything longer is no save of ours and is taken for damage.
    static constexpr std::int64_t MaxFileBytes = std::int64_t{1} << 30;

    // A store in the shared data folder.
    explicit SaveFileStore(SaveFileSettings settings);
    SaveFileStore(const DataFolder& folder, SaveFileSettings settings);

    const SaveFileSettings& Settings() const { return settings; }
    // Empty when the settings were refused (a bad file name, encryption without a password); every operation
    // then fails with the reason.
    const std::filesystem::path& FilePath() const { return file; }
    std::filesystem::path BackupPath() const;

    // Ok with true or false (false when there is no file); an unreadable file is an error, not "no key".
    SaveFileValue<bool> KeyExists(const std::string& key);
    // The value under `key`, read strictly (ReadJson) from the file as it is now; NotFound when the file or key is
    // missing, WrongType when the stored value does not fit T.
    template <typename T = Json> SaveFileValue<T> Load(const std::string& key);
    // Stores `value` (converted with to_json) under `key`, keeping the file's other keys, and waits for the write.
    template <typename T> SaveFileResult Save(const std::string& key, T value) {
        return SaveInBackground(key, std::move(value)).Wait();
    }
    // The same without waiting: `value` is kept as it is now (copied, or moved in) and converted on the worker
    // thread, which then writes the file. A value that does not convert fails that write and every later one of the
    // file until its key is saved again or deleted.
    template <typename T> PendingSave SaveInBackground(const std::string& key, T value) {
        return SaveValue(key, StoredValue::Snapshot(std::move(value)));
    }
    // Ok when the key is gone afterwards, whether or not it was there.
    SaveFileResult DeleteKey(const std::string& key);

    // Something is at the file's path, a regular file or not.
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
    // Moves a file that failed to load (of any kind) to "<file>.corrupt-<unix time>"; answers its new path.
    std::optional<std::filesystem::path> KeepAside();

private:
    struct Document {
        // In key order, as the file holds them.
        std::map<std::string, std::shared_ptr<const StoredValue>, std::less<>> values;
        // The salt an encrypted file is written under, kept so its cached key serves every later write.
        Bytes salt;
    };

    // The stored value under `key` in the file as it is now.
    SaveFileValue<const Json*> Find(const std::string& key);
    PendingSave SaveValue(const std::string& key, std::shared_ptr<const StoredValue> value);
    // The document in memory, read from the file the first time; empty with the reason when it does not read.
    SaveFileResult Cached();
    SaveFileResult Reread();
    // Decrypts over `stored`, which is the file's content read for this alone.
    SaveFileValue<Document> Decode(Bytes& stored) const;
    // Queues the document's write; `replaced`, the value a save took the place of, is released with it on the
    // worker thread, since a large tree read from the file is costly to free.
    PendingSave WriteDocument(std::shared_ptr<const StoredValue> replaced = nullptr);
    void WaitForWrites() const;
    SaveFileResult Refusal() const;

    SaveFileSettings settings;
    std::filesystem::path file;
    // Why the settings are refused (a bad file name, encryption without a password); empty when they are fine.
    std::string configurationError;
    std::optional<Document> document;
};

template <typename T> SaveFileValue<T> SaveFileStore::Load(const std::string& key) {
    SaveFileValue<const Json*> stored = Find(key);
    if (!stored.value) {
        return {{stored.status, stored.message}, std::nullopt};
    }
    try {
        T value{};
        ReadJson(**stored.value, value);
        return {{}, std::move(value)};
    } catch (const std::exception& error) {
        return {{SaveFileStatus::WrongType,
                 "The value of \"" + key + "\" in " + settings.fileName + " has the wrong type: " + error.what()},
                std::nullopt};
    }
}

} // namespace engine
