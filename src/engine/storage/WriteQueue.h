#pragma once

#include "engine/storage/AtomicFile.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>

namespace engine {

// A write the queue has accepted. Its outcome is set once, on the worker thread, and read on any thread.
class PendingWrite {
public:
    bool Done() const;
    // Blocks until the write has ended.
    WriteResult Wait() const;

private:
    friend class WriteQueue;
    void Finish(WriteResult outcome);

    mutable std::mutex mutex;
    mutable std::condition_variable finished;
    bool done = false;
    WriteResult result;
};

// Runs file writes on a worker thread, one at a time, in the order they were queued, so the main thread never waits
// for a disk sync. A write queued while an earlier write of the same file still waits to start takes that earlier
// write's place (the last one wins; both callers get its outcome); a write already running is never cut short.
// Reads of a file that must see every write queued before them call WaitFor first.
//
// A process that forks must do so while the queue is idle: the child has no worker thread of its own until it
// queues a write.
class WriteQueue {
public:
    using Work = std::function<WriteResult()>;

    static WriteQueue& Shared();

    std::shared_ptr<const PendingWrite> Enqueue(const std::filesystem::path& file, Work work);
    // Blocks until no write of `file` is queued or running.
    void WaitFor(const std::filesystem::path& file);
    // Blocks until the queue is empty.
    void WaitIdle();

private:
    struct Job {
        std::filesystem::path file;
        Work work;
        std::shared_ptr<PendingWrite> pending;
    };

    void Drain();
    bool Busy(const std::filesystem::path& file) const;

    std::mutex mutex;
    std::condition_variable changed;
    std::deque<Job> queued;
    // The file being written, empty while none is.
    std::filesystem::path running;
    bool draining = false;
};

} // namespace engine
