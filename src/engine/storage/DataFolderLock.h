#pragma once

#include "engine/storage/DataFolder.h"

#include <memory>
#include <string>

namespace engine {

// One game per data folder: two games saving into one folder would each overwrite the other's progress. The lock is
// an exclusive flock on "trelune.lock" in the folder, held for the lock's life (the system drops it when the process
// ends, however it ends); the file holds the holder's process id so a second game can say who has the folder.
class DataFolderLock {
public:
    static constexpr const char* FileName = "trelune.lock";

    // The folder's lock; null with the reason when another process holds it. A folder that cannot hold the lock file
    // (read-only) gives a lock that holds nothing: nothing can be saved there, so nothing can be overwritten.
    static std::unique_ptr<DataFolderLock> Take(const DataFolder& folder, std::string& error);

    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;
    ~DataFolderLock();

private:
    explicit DataFolderLock(int fd) : fd(fd) {}

    int fd = -1;
};

} // namespace engine
