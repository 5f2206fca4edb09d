/*
 * Turns keyed saves into whole-file writes and answers reads from the same file. Reads go through
 * Reread, which waits for queued writes, loads the bytes and has Decode decrypt and parse them
 * into `document`. Saves and deletions start from Cached, change the map in memory and hand
 * WriteDocument a snapshot that the worker thread serialises, encrypts and writes. Operations that
 * replace, move or remove the file directly first wait for the queue and then drop `document`, so
 * neither a late write nor stale memory can undo them. An empty `file` marks refused settings and
 * is tested before any path is used.
 */
#include "engine/storage/SaveFileStore.h"

#include "engine/core/Json.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveFileCipher.h"

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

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

// Reads a whole file that must exist; `what` names it in the messages. Anything at the path that is not a
// regular file of a plausible size (a folder, a pipe, a device) is damage, not "no file": it is never opened, so
// a pipe cannot block the game.
SaveFileValue<Bytes> ReadExisting(const std::filesystem::path& path, const std::string& what) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either; other errors say nothing about whether it does and become Failed.
        if (errno == ENOENT || errno == ENOTDIR) {
            return {{SaveFileStatus::NotFound, "There is no " + what}, std::nullopt};
        }
        return {{SaveFileStatus::Failed, "Could not read " + path.string() + ": " + std::strerror(errno)},
                std::nullopt};
    }
    if (!S_ISREG(info.st_mode)) {
        return {{SaveFileStatus::Corrupt, path.filename().string() + " is damaged: it is not a regular file"},
                std::nullopt};
    }
    // The limit itself still passes: 1073741824 bytes are read, one more is Corrupt. The test
    // comes before the read, so an oversized file is not loaded into memory.
    if (info.st_size > SaveFileStore::MaxFileBytes) {
        return {{SaveFileStatus::Corrupt, path.filename().string() + " is damaged: it is far too large for a save"},
                std::nullopt};
    }
    std::optional<Bytes> bytes = AtomicFile::Read(path);
    if (!bytes) {
        return {{SaveFileStatus::Failed, "Could not read " + path.string() + ": " + std::strerror(errno)},
                std::nullopt};
    }
    return {{}, std::move(bytes)};
}

// Carries a failure over to an answer of another value type, with no value in it.
template <typename T> SaveFileValue<T> Fail(const SaveFileResult& result) {
    return {result, std::nullopt};
}

using Values = std::vector<std::pair<std::string, std::shared_ptr<const StoredValue>>>;

// The document as one JSON object, keys in order: the same text Json::dump gives for it.
std::string Serialise(const Values& values) {
    std::string text = "{";
    for (const auto& [key, value] : values) {
        // Longer than the opening brace means an entry has been written, so a comma is due: two
        // keys give {"a":1,"b":2}, and no keys give {}.
        if (text.size() > 1) {
            text += ',';
        }
        // The key takes the same route as a value, so quotes, control characters and invalid UTF-8
        // in it are handled alike.
        StoredValue(Json(key)).AppendTo(text);
        text += ':';
        value->AppendTo(text);
    }
    text += '}';
    return text;
}

// Serialises `values` and writes them, encrypted under `salt` when a password is given; runs on the worker thread.
WriteResult SerialiseAndWrite(const std::filesystem::path& file, const Values& values,
                              const std::optional<std::string>& password, const Bytes& salt) {
    std::string plain;
    // A saved value is converted only here, so its to_json may throw. Catching it before anything
    // is written leaves the file as it was and lets the message name the file.
    try {
        plain = Serialise(values);
    } catch (const std::exception& error) {
        return {WriteStatus::Failed,
                "A value for " + file.filename().string() + " could not be converted: " + error.what()};
    }
    const auto* data = reinterpret_cast<const std::uint8_t*>(plain.data());
    if (!password) {
        return AtomicFile::Write(file, std::span(data, plain.size()));
    }
    std::optional<Bytes> stored = SaveFileCipher::Encrypt(Bytes(data, data + plain.size()), *password, salt);
    if (!stored) {
        return {WriteStatus::Failed, "Could not encrypt " + file.filename().string()};
    }
    return AtomicFile::Write(file, *stored);
}

} // namespace

SaveFileResult PendingSave::Wait() const {
    // Without a queued write the stored result is the answer; a default-made PendingSave therefore
    // reports success.
    return write ? FromWrite(write->Wait()) : refused;
}

SaveFileStore::SaveFileStore(SaveFileSettings settings) : SaveFileStore(DataFolder::Shared(), std::move(settings)) {}

// The body must say this->settings: the plain name is the parameter, which has already been moved
// from. Both early returns leave `file` empty, which is how the other methods recognise a refused
// store.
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

// The suffix is added to the whole name, so "data.es3" gives "data.es3.bak". A refused store gets
// an empty path, not a bare ".bak".
std::filesystem::path SaveFileStore::BackupPath() const {
    return file.empty() ? file : std::filesystem::path(file.string() + ".bak");
}

SaveFileResult SaveFileStore::Refusal() const {
    return {SaveFileStatus::Failed, configurationError};
}

// Needs a non-empty `file`: the queue's `running` path is empty while idle, so an empty path would
// count as busy and the wait would not end. Callers test for refusal first.
void SaveFileStore::WaitForWrites() const {
    WriteQueue::Shared().WaitFor(file);
}

// Answers from memory when it can, so a key counts as present as soon as it is saved, even while
// its write is still queued.
SaveFileValue<bool> SaveFileStore::KeyExists(const std::string& key) {
    SaveFileResult cached = Cached();
    if (cached.status == SaveFileStatus::NotFound) {
        return {{}, false};
    }
    if (!cached.Succeeded()) {
        return Fail<bool>(cached);
    }
    return {{}, document->values.contains(key)};
}

// The pointer leads into `document` and holds only until that is reset or the key is replaced;
// Load converts the value before anything else can touch it.
SaveFileValue<const Json*> SaveFileStore::Find(const std::string& key) {
    SaveFileResult read = Reread();
    if (!read.Succeeded()) {
        return Fail<const Json*>(read);
    }
    auto it = document->values.find(key);
    if (it == document->values.end()) {
        return Fail<const Json*>({SaveFileStatus::NotFound, "There is no key \"" + key + "\" in " + settings.fileName});
    }
    // Every value of a document just read is the file's own JSON.
    return {{}, it->second->Read()};
}

PendingSave SaveFileStore::SaveValue(const std::string& key, std::shared_ptr<const StoredValue> value) {
    SaveFileResult cached = Cached();
    // Only a missing file may start an empty document. Doing so after any other failure would
    // overwrite a file whose content could not be read.
    if (cached.status == SaveFileStatus::NotFound) {
        document = Document{};
    } else if (!cached.Succeeded()) {
        return PendingSave(cached);
    }
    // A new key gets an empty slot here, so `replaced` is null for it; for an existing key it is
    // the old value, handed on for release.
    std::shared_ptr<const StoredValue>& slot = document->values[key];
    std::shared_ptr<const StoredValue> replaced = std::exchange(slot, std::move(value));
    return WriteDocument(std::move(replaced));
}

SaveFileResult SaveFileStore::DeleteKey(const std::string& key) {
    SaveFileResult cached = Cached();
    if (cached.status == SaveFileStatus::NotFound) {
        return {};
    }
    if (!cached.Succeeded()) {
        return cached;
    }
    // A key that was not there changes nothing, so no write is queued.
    if (document->values.erase(key) == 0) {
        return {};
    }
    return WriteDocument().Wait();
}

bool SaveFileStore::FileExists() const {
    if (file.empty()) {
        return false;
    }
    WaitForWrites();
    std::error_code error;
    // symlink_status looks at the entry itself, so a link whose target is gone still counts as
    // something at the path.
    return std::filesystem::symlink_status(file, error).type() != std::filesystem::file_type::not_found && !error;
}

SaveFileResult SaveFileStore::DeleteFile() {
    if (file.empty()) {
        return Refusal();
    }
    // A write still queued would otherwise bring the file back after the deletion. Dropping the
    // document makes the next save start from what is on disk.
    WaitForWrites();
    document.reset();
    return FromWrite(AtomicFile::Delete(file));
}

SaveFileValue<Bytes> SaveFileStore::LoadRawBytes() const {
    if (file.empty()) {
        return Fail<Bytes>(Refusal());
    }
    WaitForWrites();
    return ReadExisting(file, "save file " + settings.fileName);
}

SaveFileResult SaveFileStore::SaveRawBytes(const Bytes& bytes) {
    if (file.empty()) {
        return Refusal();
    }
    WaitForWrites();
    document.reset();
    return FromWrite(AtomicFile::Write(file, bytes));
}

SaveFileValue<std::int64_t> SaveFileStore::LastWriteTime() const {
    if (file.empty()) {
        return Fail<std::int64_t>(Refusal());
    }
    WaitForWrites();
    std::optional<std::int64_t> time = AtomicFile::LastWriteTime(file);
    if (!time) {
        return Fail<std::int64_t>({SaveFileStatus::NotFound, "There is no save file " + settings.fileName});
    }
    return {{}, time};
}

SaveFileResult SaveFileStore::CreateBackup() {
    // LoadRawBytes has waited for queued writes and turned away a refused store, so the backup
    // holds the latest finished write and BackupPath is not empty.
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
    // The backup is read before the document is dropped or the file touched, so a missing or
    // unreadable backup leaves both as they were. Its content is not decoded here; damage inside
    // it shows at the next read.
    SaveFileValue<Bytes> backup = ReadExisting(BackupPath(), "backup of " + settings.fileName);
    if (!backup.value) {
        return backup;
    }
    WaitForWrites();
    document.reset();
    return FromWrite(AtomicFile::Write(file, *backup.value));
}

std::optional<std::filesystem::path> SaveFileStore::KeepAside() {
    if (file.empty()) {
        return std::nullopt;
    }
    WaitForWrites();
    document.reset();
    auto now = std::chrono::system_clock::now().time_since_epoch();
    return AtomicFile::KeepAside(file, std::chrono::duration_cast<std::chrono::seconds>(now).count());
}

// A failed read leaves no document, so the next call tries the file again rather than remembering
// the failure.
SaveFileResult SaveFileStore::Cached() {
    return document ? SaveFileResult{} : Reread();
}

SaveFileResult SaveFileStore::Reread() {
    // Dropped first, so that no failure below can leave an outdated document behind.
    document.reset();
    SaveFileValue<Bytes> stored = LoadRawBytes();
    if (!stored.value) {
        return stored;
    }
    SaveFileValue<Document> decoded = Decode(*stored.value);
    if (!decoded.value) {
        return decoded;
    }
    document = std::move(decoded.value);
    return {};
}

SaveFileValue<SaveFileStore::Document> SaveFileStore::Decode(Bytes& stored) const {
    Document decoded;
    std::span<const std::uint8_t> plain = stored;
    if (settings.encrypt) {
        // The salt must be taken before Decrypt, which works in place and overwrites `stored`.
        decoded.salt = SaveFileCipher::SaltOf(stored).value_or(Bytes{});
        std::optional<std::span<const std::uint8_t>> decrypted = SaveFileCipher::Decrypt(stored, settings.password);
        if (!decrypted) {
            return Fail<Document>({SaveFileStatus::Corrupt, settings.fileName +
                                                                " could not be decrypted: the file is damaged or was "
                                                                "written under another password"});
        }
        // From here `plain` is a view into `stored`, so the buffer must stay alive and unchanged
        // until parsing is done.
        plain = *decrypted;
    }
    std::optional<Json> parsed = ParseJson(std::string_view(reinterpret_cast<const char*>(plain.data()), plain.size()));
    // Valid JSON is not enough: a file holding [1,2] or 5 has no keys and is Corrupt as well.
    if (!parsed || !parsed->is_object()) {
        return Fail<Document>({SaveFileStatus::Corrupt, settings.fileName +
                                                            " is damaged: it holds no JSON object of at most " +
                                                            std::to_string(MaxJsonDepth) + " levels"});
    }
    // The mutable reference lets each value be moved out of the parsed tree instead of copied.
    // Keys arrive in order, so the hint at the end spares a search per insertion.
    for (auto& [key, value] : parsed->get_ref<Json::object_t&>()) {
        decoded.values.emplace_hint(decoded.values.end(), key, std::make_shared<const StoredValue>(std::move(value)));
    }
    return {{}, std::move(decoded)};
}

// Needs a loaded `document`. The job captures its own path, password, salt and list of values, and
// not `this`, so the store can change or go away while the write waits. Copying the map copies
// keys and shared pointers, not the values themselves.
PendingSave SaveFileStore::WriteDocument(std::shared_ptr<const StoredValue> replaced) {
    std::optional<std::string> password;
    if (settings.encrypt) {
        // Empty for a document that did not come from an encrypted file; the new salt stays in
        // `document` and is used again by its later writes.
        if (document->salt.empty()) {
            document->salt = SaveFileCipher::NewSalt();
        }
        password = settings.password;
    }
    return PendingSave(WriteQueue::Shared().Enqueue(
        file, [file = file, values = Values(document->values.begin(), document->values.end()),
               password = std::move(password), salt = document->salt, replaced = std::move(replaced)]() mutable {
            // Released before serialising, so the job does not hold the old value through the
            // write.
            replaced.reset();
            return SerialiseAndWrite(file, values, password, salt);
        }));
}

} // namespace engine
