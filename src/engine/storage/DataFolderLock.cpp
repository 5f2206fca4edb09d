/*
 * Claims a data folder for one process through a non-blocking flock on a file inside it. Taking
 * the lock ends in one of three ways: an object owning the locked descriptor, an object with
 * descriptor -1 when the file cannot be opened, or null with a reason. The winner records its
 * process id in the file, the loser reads it for the message, and destruction closes the
 * descriptor.
 */
#include "engine/storage/DataFolderLock.h"

#include "engine/core/Log.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace engine {

namespace {

// The process id the holder wrote into the lock file; empty when it cannot be read.
std::string HolderOf(int fd) {
    char text[24] = {};
    const ssize_t count = ::pread(fd, text, sizeof text - 1, 0);
    std::string holder(text, count > 0 ? static_cast<std::size_t>(count) : 0);
    // For "4242\n" the last kept character is at 3, so erasing starts at 4. With nothing to keep,
    // npos + 1 wraps to 0 and the text becomes empty.
    holder.erase(holder.find_last_not_of("\n ") + 1);
    return holder;
}

void WriteHolder(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    // Truncated first, because "123\n" written over "98765\n" would leave "123\n5\n".
    if (::ftruncate(fd, 0) != 0 || ::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) {
        Log::Warning("The data folder's lock could not name this process: {}", std::strerror(errno));
    }
}

} // namespace

std::unique_ptr<DataFolderLock> DataFolderLock::Take(const DataFolder& folder, std::string& error) {
    const std::filesystem::path file = folder.Path() / FileName;
    // Opened without O_TRUNC, since the file may hold the id of a process that has the lock.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) {
        Log::Warning("The data folder {} cannot hold its lock ({}); nothing will be saved there",
                     folder.Path().string(), std::strerror(errno));
        // Not null, and `error` stays untouched: the caller goes on as if it had the lock.
        return std::unique_ptr<DataFolderLock>(new DataFolderLock(-1));
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        // Saved before reading the holder and closing, which may both change errno.
        const int reason = errno;
        const std::string holder = HolderOf(fd);
        ::close(fd);
        if (reason != EWOULDBLOCK) {
            error = "the lock of the data folder " + folder.Path().string() + " failed: " + std::strerror(reason);
            return nullptr;
        }
        error = "the data folder " + folder.Path().string() + " is in use by " +
                (holder.empty() ? std::string("another process") : "process " + holder) +
                " (one game per data folder; TRELUNE_DATA_DIR names another)";
        return nullptr;
    }
    WriteHolder(fd);
    return std::unique_ptr<DataFolderLock>(new DataFolderLock(fd));
}

DataFolderLock::~DataFolderLock() {
    if (fd >= 0) {
        ::close(fd);
    }
}

} // namespace engine
