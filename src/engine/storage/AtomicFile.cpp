#include "engine/storage/AtomicFile.h"

#include "engine/core/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace engine {

namespace {

constexpr std::size_t ChunkSize = 1 << 16;
constexpr std::string_view TemporaryInfix = ".tmp-";
// The random part mkostemp puts in place of "XXXXXX".
constexpr std::size_t TemporarySuffixSize = 6;

// Set while the library is loaded, before any write of this process: temporaries older than this were left by an
// earlier run. File times come from the kernel's coarse clock, which lags the precise one by up to a tick, so a
// write of this run could look older than the start: the margin keeps such a write. A temporary that an earlier run
// left in the margin is removed by the next run instead.
constexpr std::chrono::seconds FileClockMargin{2};
const std::filesystem::file_time_type processStart = std::filesystem::file_time_type::clock::now() - FileClockMargin;

std::string TemporaryName(const std::filesystem::path& file) {
    return "." + file.filename().string() + std::string(TemporaryInfix) + "XXXXXX";
}

// A name Write gives its temporary files: "." + target + ".tmp-" + six characters.
bool IsTemporaryName(const std::string& name) {
    const std::size_t infix = name.rfind(TemporaryInfix);
    return name.size() > 1 && name[0] == '.' && infix != std::string::npos && infix > 1 &&
           name.size() == infix + TemporaryInfix.size() + TemporarySuffixSize;
}

AtomicFile::FaultHook& CurrentHook() {
    static AtomicFile::FaultHook hook;
    return hook;
}

AtomicFile::FreeSpaceHook& CurrentFreeSpaceHook() {
    static AtomicFile::FreeSpaceHook hook;
    return hook;
}

// Runs one step: the injected fault when there is one, else the call. Answers 0 or the errno of the failure.
template <typename Call> int RunStep(WriteStep step, Call call) {
    if (auto& hook = CurrentHook()) {
        if (int injected = hook(step)) {
            return injected;
        }
    }
    errno = 0;
    if (call()) {
        return 0;
    }
    return errno != 0 ? errno : EIO;
}

const char* StepName(WriteStep step) {
    switch (step) {
    case WriteStep::Open:
        return "create a temporary file for";
    case WriteStep::Write:
        return "write";
    case WriteStep::Sync:
        return "sync";
    case WriteStep::Close:
        return "close";
    case WriteStep::Rename:
        return "replace";
    case WriteStep::SyncFolder:
        return "sync the folder of";
    }
    return "write";
}

std::filesystem::path FolderOf(const std::filesystem::path& file) {
    std::filesystem::path folder = file.parent_path();
    return folder.empty() ? std::filesystem::path(".") : folder;
}

WriteResult Failure(WriteStep step, const std::filesystem::path& file, int error) {
    if (error == ENOSPC || error == EDQUOT) {
        return {WriteStatus::DiskFull, "Disk full"};
    }
    if (step == WriteStep::Open && (error == EROFS || error == EACCES || error == EPERM)) {
        return {WriteStatus::Failed, fmt::format("The folder {} is read-only ({}): {} cannot be written",
                                                 FolderOf(file).string(), std::strerror(error), file.string())};
    }
    return {WriteStatus::Failed,
            fmt::format("Could not {} {}: {}", StepName(step), file.string(), std::strerror(error))};
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        ssize_t written = ::write(fd, bytes.data() + done, std::min(bytes.size() - done, ChunkSize));
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

bool SyncFolder(const std::filesystem::path& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    bool synced = ::fsync(fd) == 0;
    int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

} // namespace

WriteResult AtomicFile::Write(const std::filesystem::path& file, std::span<const std::uint8_t> bytes) {
    std::filesystem::path folder = FolderOf(file);
    std::string temporary = (folder / TemporaryName(file)).string();
    int fd = -1;
    if (int error = RunStep(WriteStep::Open, [&] { return (fd = ::mkostemp(temporary.data(), O_CLOEXEC)) >= 0; })) {
        return Failure(WriteStep::Open, file, error);
    }
    WriteStep step = WriteStep::Write;
    int error = RunStep(step, [&] { return WriteAll(fd, bytes); });
    if (error == 0) {
        error = RunStep(step = WriteStep::Sync, [&] { return ::fsync(fd) == 0; });
    }
    // Closed whatever happened; a failed close means the data may not have reached the disk.
    int closeError = ::close(fd) == 0 ? 0 : errno;
    if (error == 0) {
        error = RunStep(step = WriteStep::Close, [&] {
            errno = closeError;
            return closeError == 0;
        });
    }
    if (error == 0) {
        error = RunStep(step = WriteStep::Rename, [&] { return ::rename(temporary.c_str(), file.c_str()) == 0; });
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        return Failure(step, file, error);
    }
    // The new content is in place; only its survival of a power cut is in doubt, so this is not a failed write.
    if (int syncError = RunStep(WriteStep::SyncFolder, [&] { return SyncFolder(folder); })) {
        Log::Warning("{}", Failure(WriteStep::SyncFolder, file, syncError).message);
    }
    return {};
}

std::optional<Bytes> AtomicFile::Read(const std::filesystem::path& file) {
    // Non-blocking, so a pipe put in the file's place cannot hang the caller; only regular files are read.
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        return std::nullopt;
    }
    Bytes data;
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return std::nullopt;
    }
    // Read straight into the result, sized for the whole file and a byte more, so the end is seen without growing
    // it; a file that grows meanwhile is read on in chunks.
    data.resize(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)) + 1);
    std::size_t filled = 0;
    while (true) {
        if (filled == data.size()) {
            data.resize(filled + ChunkSize);
        }
        ssize_t count = ::read(fd, data.data() + filled, data.size() - filled);
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count < 0) {
            ::close(fd);
            return std::nullopt;
        }
        if (count == 0) {
            break;
        }
        filled += static_cast<std::size_t>(count);
    }
    ::close(fd);
    data.resize(filled);
    return data;
}

std::optional<std::int64_t> AtomicFile::LastWriteTime(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(info.st_mtim.tv_sec);
}

bool AtomicFile::Exists(const std::filesystem::path& file) {
    std::error_code error;
    return std::filesystem::is_regular_file(file, error);
}

WriteResult AtomicFile::Delete(const std::filesystem::path& file) {
    if (::unlink(file.c_str()) != 0 && errno != ENOENT) {
        return {WriteStatus::Failed, fmt::format("Could not delete {}: {}", file.string(), std::strerror(errno))};
    }
    return {};
}

std::int64_t AtomicFile::FreeBytes(const std::filesystem::path& folder) {
    if (CurrentFreeSpaceHook()) {
        return CurrentFreeSpaceHook()(folder);
    }
    struct statvfs info {};
    if (::statvfs(folder.c_str(), &info) != 0) {
        return -1;
    }
    return static_cast<std::int64_t>(info.f_bavail) * static_cast<std::int64_t>(info.f_frsize);
}

std::optional<std::filesystem::path> AtomicFile::KeepAside(const std::filesystem::path& file, std::int64_t unixTime) {
    std::string stem = file.filename().string() + ".corrupt-" + std::to_string(unixTime);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::filesystem::path aside = FolderOf(file) / (attempt == 0 ? stem : stem + "-" + std::to_string(attempt));
        std::error_code taken;
        if (std::filesystem::exists(aside, taken) || taken) {
            continue;
        }
        if (::rename(file.c_str(), aside.c_str()) != 0) {
            Log::Error("Could not keep {} aside: {}", file.string(), std::strerror(errno));
            return std::nullopt;
        }
        Log::Warning("Kept the unreadable file {} aside as {}", file.string(), aside.filename().string());
        return aside;
    }
    Log::Error("Could not keep {} aside: too many earlier copies", file.string());
    return std::nullopt;
}

int AtomicFile::RemoveStaleTemporaries(const std::filesystem::path& folder) {
    int removed = 0;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        std::error_code entryError;
        if (!IsTemporaryName(entry.path().filename().string()) || !entry.is_regular_file(entryError) ||
            entry.last_write_time(entryError) >= processStart || entryError) {
            continue;
        }
        if (std::filesystem::remove(entry.path(), entryError)) {
            ++removed;
        }
    }
    if (removed > 0) {
        Log::Info("Removed {} temporary files of interrupted writes from {}", removed, folder.string());
    }
    return removed;
}

AtomicFile::FaultHook AtomicFile::SetFaultHook(FaultHook hook) {
    std::swap(CurrentHook(), hook);
    return hook;
}

AtomicFile::FreeSpaceHook AtomicFile::SetFreeSpaceHook(FreeSpaceHook hook) {
    std::swap(CurrentFreeSpaceHook(), hook);
    return hook;
}

} // namespace engine
