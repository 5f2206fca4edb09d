#pragma once

#include "engine/crypto/Bytes.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace engine {

enum class WriteStatus { Ok, DiskFull, Failed };

struct WriteResult {
    WriteStatus status = WriteStatus::Ok;
    // "Disk full" for a full disk or quota, else what failed and why.
    std::string message;

    bool Succeeded() const { return status == WriteStatus::Ok; }
};

// The steps of a write, in order; named so tests can fail any one of them.
enum class WriteStep { Open, Write, Sync, Close, Rename, SyncFolder };

// Whole-file reads and crash-safe writes. A write goes to a temporary file in the same folder, is synced and then
// renamed over the target, so the target always holds either its old or its new content, whatever happens.
class AtomicFile {
public:
    static WriteResult Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes);
    // The whole file; empty when it is missing, unreadable or not a regular file (a pipe is never waited on).
    static std::optional<Bytes> Read(const std::filesystem::path& file);
    // The last write time in Unix seconds (UTC); empty when the file is missing.
    static std::optional<std::int64_t> LastWriteTime(const std::filesystem::path& file);
    static bool Exists(const std::filesystem::path& file);
    // Succeeds when the file is gone afterwards, whether or not it existed.
    static WriteResult Delete(const std::filesystem::path& file);
    // Bytes available to this user on the file system holding `folder`; -1 when unknown.
    static std::int64_t FreeBytes(const std::filesystem::path& folder);

    // Renames a file that failed to load to "<name>.corrupt-<unixTime>" (with "-<n>" when taken), so nothing
    // overwrites it with fresh defaults. Answers the new path, or empty when the file could not be moved.
    static std::optional<std::filesystem::path> KeepAside(const std::filesystem::path& file, std::int64_t unixTime);

    // Removes the temporary files that writes of an earlier run left in `folder` when they were interrupted (a
    // kill, a power cut). Only names of Write's own pattern, older than this process, are touched. Answers how many.
    static int RemoveStaleTemporaries(const std::filesystem::path& folder);

    // Test hook: called before each step of every write; a non-zero answer fails that step with that errno.
    using FaultHook = std::function<int(WriteStep)>;
    // Returns the previous hook so a scope can restore it.
    static FaultHook SetFaultHook(FaultHook hook);
    // Test hook: answers FreeBytes in place of the file system (a full disk, say); null asks the file system again.
    using FreeSpaceHook = std::function<std::int64_t(const std::filesystem::path& folder)>;
    static FreeSpaceHook SetFreeSpaceHook(FreeSpaceHook hook);
};

} // namespace engine
