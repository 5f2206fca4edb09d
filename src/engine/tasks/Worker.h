#pragma once

#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

namespace engine {

// Runs blocking work (network, file I/O) on a worker thread. The game awaits the result on the main thread; the
// work itself must not touch game state.
class Worker {
public:
    static void Start(std::function<void()> work);
    // Blocks until every started work has ended (used at shutdown).
    static void WaitIdle();
    static int RunningCount();
};

namespace detail {
template <typename T> struct WorkerResult {
    std::atomic<bool> done{false};
    std::optional<T> value;
    std::exception_ptr error;
};
} // namespace detail

template <typename T> Task<T> RunOnWorker(std::function<T()> work) {
    auto result = std::make_shared<detail::WorkerResult<T>>();
    Worker::Start([result, work = std::move(work)] {
        try {
            result->value.emplace(work());
        } catch (...) {
            result->error = std::current_exception();
        }
        result->done.store(true, std::memory_order_release);
    });
    // Named, not a temporary of the co_await: g++ 12 destroys a temporary bound to a reference inside a co_await
    // expression twice, which here would release `result` early (use after free).
    WaitUntil finished([result] { return result->done.load(std::memory_order_acquire); });
    co_await finished;
    if (result->error) {
        std::rethrow_exception(result->error);
    }
    co_return std::move(*result->value);
}

} // namespace engine
