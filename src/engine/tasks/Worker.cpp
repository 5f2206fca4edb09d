/*
 * Runs each piece of work on its own detached thread and counts the running ones under a mutex.
 * Nothing joins the threads, so WaitIdle relies on that count alone.
 */
#include "engine/tasks/Worker.h"

#include "engine/core/Log.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {

namespace {
std::mutex workersMutex;
std::condition_variable workersIdle;
int runningWorkers = 0;
} // namespace

void Worker::Start(std::function<void()> work) {
    {
        // Counted before the thread exists, so a WaitIdle right after Start cannot see zero and
        // return early.
        std::lock_guard lock(workersMutex);
        ++runningWorkers;
    }
    std::thread([work = std::move(work)] {
        try {
            work();
        } catch (const std::exception& error) {
            Log::Error("Worker failed: {}", error.what());
        } catch (...) {
            Log::Error("Worker failed with a non-standard exception");
        }
        std::lock_guard lock(workersMutex);
        if (--runningWorkers == 0) {
            workersIdle.notify_all();
        }
    }).detach();
}

void Worker::WaitIdle() {
    std::unique_lock lock(workersMutex);
    workersIdle.wait(lock, [] { return runningWorkers == 0; });
}

int Worker::RunningCount() {
    std::lock_guard lock(workersMutex);
    return runningWorkers;
}

} // namespace engine
