#pragma once

#include <optional>
#include <string>

namespace engine {

enum class SaveFileStatus {
    Ok,
    // No such file, key or backup.
    NotFound,
    // The file could not be decrypted or parsed. It is left as it is: the caller decides (keep it aside, restore
    // the backup); no write goes over it.
    Corrupt,
    // The stored value does not convert to the type asked for.
    WrongType,
    // The disk or the user's quota is full; the message is "Disk full".
    DiskFull,
    // Any other failure (bad file name, missing password, I/O error); the message says which.
    Failed,
};

struct SaveFileResult {
    SaveFileStatus status = SaveFileStatus::Ok;
    std::string message;

    bool Succeeded() const { return status == SaveFileStatus::Ok; }
};

// A result with a value, present exactly when the status is Ok.
template <typename T> struct SaveFileValue : SaveFileResult { std::optional<T> value; };

} // namespace engine
