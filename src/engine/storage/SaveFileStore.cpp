#include "engine/storage/SaveFileStore.h"

#include "engine/core/Json.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveFileCipher.h"

#include <cerrno>
#include <chrono>
#include <cstring>

namespace engine {

namespace {

SaveFileResult FromWrite(const WriteResult& write) {
    switch (write.status) {
    case WriteStatus::Ok:
        return {};
    case WriteStatus::DiskFull:
        return {SaveFileStatus::DiskFull, write.message};
    case WriteStatus::Failed:
        break;
    }
    return {SaveFileStatus::Failed, write.message};
}

// Reads a whole file that must exist; `what` names it in the messages.
SaveFileValue<Bytes> ReadExisting(const std::filesystem::path& path, const std::string& what) {
    if (!AtomicFile::Exists(path)) {
        return {{SaveFileStatus::NotFound, "There is no " + what}, std::nullopt};
    }
    std::optional<Bytes> bytes = AtomicFile::Read(path);
    if (!bytes) {
        return {{SaveFileStatus::Failed, "Could not read " + path.string() + ": " + std::strerror(errno)},
                std::nullopt};
    }
    return {{}, std::move(bytes)};
}

template <typename T> SaveFileValue<T> Fail(const SaveFileResult& result) {
    return {result, std::nullopt};
}

} // namespace

SaveFileStore::SaveFileStore(SaveFileSettings settings) : SaveFileStore(DataFolder::Shared(), std::move(settings)) {}

SaveFileStore::SaveFileStore(const DataFolder& folder, SaveFileSettings settings)
    : settings(std::move(settings)), configurationError(DataFolder::FileNameError(this->settings.fileName)) {
    if (!configurationError.empty()) {
        return;
    }
    if (this->settings.encrypt && this->settings.password.empty()) {
        configurationError = "No password is set for the encrypted file " + this->settings.fileName;
        return;
    }
    file = folder.Path() / this->settings.fileName;
}

std::filesystem::path SaveFileStore::BackupPath() const {
    return file.empty() ? file : std::filesystem::path(file.string() + ".bak");
}

SaveFileResult SaveFileStore::Refusal() const {
    return {SaveFileStatus::Failed, configurationError};
}

SaveFileValue<bool> SaveFileStore::KeyExists(const std::string& key) const {
    SaveFileValue<Document> document = ReadDocument();
    if (document.status == SaveFileStatus::NotFound) {
        return {{}, false};
    }
    if (!document.value) {
        return Fail<bool>(document);
    }
    return {{}, document.value->values.contains(key)};
}

SaveFileValue<Json> SaveFileStore::LoadJson(const std::string& key) const {
    SaveFileValue<Document> document = ReadDocument();
    if (!document.value) {
        return Fail<Json>(document);
    }
    auto it = document.value->values.find(key);
    if (it == document.value->values.end()) {
        return Fail<Json>({SaveFileStatus::NotFound, "There is no key \"" + key + "\" in " + settings.fileName});
    }
    return {{}, std::move(*it)};
}

SaveFileResult SaveFileStore::SaveJson(const std::string& key, Json value) {
    SaveFileValue<Document> document = ReadDocument();
    if (document.status == SaveFileStatus::NotFound) {
        document = {{}, Document{}};
    }
    if (!document.value) {
        return document;
    }
    document.value->values[key] = std::move(value);
    return WriteDocument(*document.value);
}

SaveFileResult SaveFileStore::DeleteKey(const std::string& key) {
    SaveFileValue<Document> document = ReadDocument();
    if (document.status == SaveFileStatus::NotFound) {
        return {};
    }
    if (!document.value) {
        return document;
    }
    if (document.value->values.erase(key) == 0) {
        return {};
    }
    return WriteDocument(*document.value);
}

bool SaveFileStore::FileExists() const {
    return !file.empty() && AtomicFile::Exists(file);
}

SaveFileResult SaveFileStore::DeleteFile() {
    if (file.empty()) {
        return Refusal();
    }
    return FromWrite(AtomicFile::Delete(file));
}

SaveFileValue<Bytes> SaveFileStore::LoadRawBytes() const {
    if (file.empty()) {
        return Fail<Bytes>(Refusal());
    }
    return ReadExisting(file, "save file " + settings.fileName);
}

SaveFileResult SaveFileStore::SaveRawBytes(const Bytes& bytes) {
    if (file.empty()) {
        return Refusal();
    }
    return FromWrite(AtomicFile::Write(file, bytes));
}

SaveFileValue<std::int64_t> SaveFileStore::LastWriteTime() const {
    if (file.empty()) {
        return Fail<std::int64_t>(Refusal());
    }
    std::optional<std::int64_t> time = AtomicFile::LastWriteTime(file);
    if (!time) {
        return Fail<std::int64_t>({SaveFileStatus::NotFound, "There is no save file " + settings.fileName});
    }
    return {{}, time};
}

SaveFileResult SaveFileStore::CreateBackup() {
    SaveFileValue<Bytes> stored = LoadRawBytes();
    if (!stored.value) {
        return stored;
    }
    return FromWrite(AtomicFile::Write(BackupPath(), *stored.value));
}

SaveFileResult SaveFileStore::RestoreBackup() {
    if (file.empty()) {
        return Refusal();
    }
    SaveFileValue<Bytes> backup = ReadExisting(BackupPath(), "backup of " + settings.fileName);
    if (!backup.value) {
        return backup;
    }
    return FromWrite(AtomicFile::Write(file, *backup.value));
}

std::optional<std::filesystem::path> SaveFileStore::KeepAside() {
    if (file.empty()) {
        return std::nullopt;
    }
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return AtomicFile::KeepAside(file, std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

SaveFileValue<SaveFileStore::Document> SaveFileStore::ReadDocument() const {
    SaveFileValue<Bytes> stored = LoadRawBytes();
    if (!stored.value) {
        return Fail<Document>(stored);
    }
    return Decode(*stored.value);
}

SaveFileValue<SaveFileStore::Document> SaveFileStore::Decode(const Bytes& stored) const {
    Document document;
    std::optional<Bytes> plain = stored;
    if (settings.encrypt) {
        document.salt = SaveFileCipher::SaltOf(stored).value_or(Bytes{});
        plain = SaveFileCipher::Decrypt(stored, settings.password);
        if (!plain) {
            return Fail<Document>({SaveFileStatus::Corrupt, settings.fileName +
                                                                " could not be decrypted: the file is damaged or was "
                                                                "written under another password"});
        }
    }
    std::optional<Json> parsed = ParseJson(ToString(*plain));
    if (!parsed || !parsed->is_object()) {
        return Fail<Document>({SaveFileStatus::Corrupt, settings.fileName + " is damaged: it holds no JSON object"});
    }
    document.values = std::move(*parsed);
    return {{}, std::move(document)};
}

SaveFileResult SaveFileStore::WriteDocument(const Document& document) {
    Bytes plain = ToBytes(document.values.dump(-1, ' ', false, Json::error_handler_t::replace));
    if (!settings.encrypt) {
        return FromWrite(AtomicFile::Write(file, plain));
    }
    std::optional<Bytes> stored = SaveFileCipher::Encrypt(
        plain, settings.password, document.salt.empty() ? SaveFileCipher::NewSalt() : document.salt);
    if (!stored) {
        return {SaveFileStatus::Failed, "Could not encrypt " + settings.fileName};
    }
    return FromWrite(AtomicFile::Write(file, *stored));
}

} // namespace engine
