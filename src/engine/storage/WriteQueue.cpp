/*
 * Enqueue adds jobs and starts a drain when none is active; Drain runs them one by one and
 * publishes each outcome through its PendingWrite. The queue's mutex guards `queued`, `running`
 * and `draining`, while each PendingWrite has its own lock, so waiting for one outcome does not
 * hold up the queue.
 */
#include "engine/storage/WriteQueue.h"

#include "engine/tasks/Worker.h"

#include <algorithm>
#include <exception>

namespace engine {

bool PendingWrite::Done() const {
    std::lock_guard lock(mutex);
    return done;
}

WriteResult PendingWrite::Wait() const {
    std::unique_lock lock(mutex);
    finished.wait(lock, [this] { return done; });
    return result;
}

void PendingWrite::Finish(WriteResult outcome) {
    std::lock_guard lock(mutex);
    result = std::move(outcome);
    done = true;
    finished.notify_all();
}

WriteQueue& WriteQueue::Shared() {
    // Never destroyed: a write still running while the process exits must find its queue.
    static WriteQueue* shared = new WriteQueue();
    return *shared;
}

std::shared_ptr<const PendingWrite> WriteQueue::Enqueue(const std::filesystem::path& file, Work work) {
    std::lock_guard lock(mutex);
    auto waiting = std::find_if(queued.begin(), queued.end(), [&](const Job& job) { return job.file == file; });
    if (waiting != queued.end()) {
        // The new work keeps the old place: with A and B waiting, a second A still runs before B.
        // A running job has left `queued`, so it is not matched here.
        waiting->work = std::move(work);
        return waiting->pending;
    }
    auto pending = std::make_shared<PendingWrite>();
    queued.push_back({file, std::move(work), pending});
    if (!draining) {
        draining = true;
        // The mutex is held here and Drain locks it first, so Start must not run Drain on this
        // thread.
        Worker::Start([this] { Drain(); });
    }
    return pending;
}

void WriteQueue::Drain() {
    std::unique_lock lock(mutex);
    while (!queued.empty()) {
        Job job = std::move(queued.front());
        queued.pop_front();
        running = job.file;
        // Unlocked while the work runs, so other threads can queue writes during a slow one.
        lock.unlock();
        WriteResult result;
        try {
            result = job.work();
        } catch (const std::exception& error) {
            result = {WriteStatus::Failed, "Could not write " + job.file.string() + ": " + error.what()};
        }
        job.pending->Finish(std::move(result));
        lock.lock();
        running.clear();
        changed.notify_all();
    }
    // Cleared under the same lock that saw the queue empty, so a job is either taken by this loop
    // or starts a new one.
    draining = false;
    changed.notify_all();
}

bool WriteQueue::Busy(const std::filesystem::path& file) const {
    return running == file ||
           std::any_of(queued.begin(), queued.end(), [&](const Job& job) { return job.file == file; });
}

void WriteQueue::WaitFor(const std::filesystem::path& file) {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return !Busy(file); });
}

void WriteQueue::WaitIdle() {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return !draining; });
}

} // namespace engine
