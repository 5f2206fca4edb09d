#pragma once

#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"

#include <algorithm>
#include <vector>

namespace engine {

// Completes when every task has; the first failure (in list order) is rethrown after all are done.
inline Task<void> WhenAll(std::vector<Task<void>> tasks) {
    std::exception_ptr firstError;
    for (auto& task : tasks) {
        try {
            co_await task;
        } catch (...) {
            if (!firstError) {
                firstError = std::current_exception();
            }
        }
    }
    if (firstError) {
        std::rethrow_exception(firstError);
    }
}

template <typename T> Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<T> results;
    results.reserve(tasks.size());
    for (auto& task : tasks) {
        results.push_back(co_await task);
    }
    co_return results;
}

// Completes with the index of the first task to complete; the others run on.
template <typename T> Task<int> WhenAny(std::vector<Task<T>>& tasks) {
    auto firstDone = [&tasks] {
        return std::find_if(tasks.begin(), tasks.end(), [](const Task<T>& t) { return t.IsCompleted(); });
    };
    co_await WaitUntil([&] { return firstDone() != tasks.end(); });
    co_return static_cast<int>(firstDone() - tasks.begin());
}

} // namespace engine
