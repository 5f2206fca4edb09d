#pragma once

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/TaskScheduler.h"

#include <coroutine>
#include <exception>
#include <memory>
#include <optional>
#include <utility>

namespace engine {

template <typename T = void> class Task;

namespace detail {

struct TaskStateBase {
    bool done = false;
    bool observed = false;
    std::exception_ptr error;
    std::coroutine_handle<> continuation;

    // A failure nobody awaited is reported when the last holder lets go.
    ~TaskStateBase() {
        if (error && !observed) {
            TaskScheduler::ReportUnobserved(error);
        }
    }
    void Rethrow() {
        observed = true;
        if (error) {
            std::rethrow_exception(error);
        }
    }
};

template <typename T> struct TaskState : TaskStateBase {
    std::optional<T> value;
    T Take() {
        Rethrow();
        return std::move(*value);
    }
};

template <> struct TaskState<void> : TaskStateBase {
    void Take() { Rethrow(); }
};

template <typename T> struct PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    void return_value(T value) { state->value = std::move(value); }
};

template <> struct PromiseBase<void> {
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
    void return_void() {}
};

} // namespace detail

// A coroutine task that starts at once and runs on the main thread, resuming on frame stages. Failures are kept and
// rethrown to whoever awaits it; Forget() hands them to the unobserved-failure handler instead.
template <typename T> class [[nodiscard]] Task {
public:
    struct promise_type : detail::PromiseBase<T> {
        Task get_return_object() { return Task(this->state); }
        std::suspend_never initial_suspend() noexcept { return {}; }
        auto final_suspend() noexcept {
            struct FinalAwaiter {
                bool await_ready() noexcept { return false; }
                std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> handle) noexcept {
                    auto state = std::move(handle.promise().state);
                    handle.destroy();
                    state->done = true;
                    auto continuation = std::exchange(state->continuation, nullptr);
                    return continuation ? continuation : std::noop_coroutine();
                }
                void await_resume() noexcept {}
            };
            return FinalAwaiter{};
        }
        void unhandled_exception() { this->state->error = std::current_exception(); }
    };

    Task() = default;

    bool IsCompleted() const { return state && state->done; }
    bool IsFaulted() const { return IsCompleted() && state->error != nullptr; }
    bool IsCanceled() const {
        if (!IsFaulted()) {
            return false;
        }
        try {
            std::rethrow_exception(state->error);
        } catch (const OperationCanceledException&) {
            return true;
        } catch (...) {
            return false;
        }
    }
    // The result of a completed task (rethrows its failure).
    T Result() { return state->Take(); }

    // Lets the task run on alone; a failure goes to the unobserved-failure handler.
    void Forget() { state.reset(); }

    auto operator co_await() && noexcept { return Awaiter{state}; }
    auto operator co_await() & noexcept { return Awaiter{state}; }

private:
    struct Awaiter {
        std::shared_ptr<detail::TaskState<T>> state;
        bool await_ready() const noexcept { return state->done; }
        void await_suspend(std::coroutine_handle<> awaiting) noexcept { state->continuation = awaiting; }
        T await_resume() { return state->Take(); }
    };

    explicit Task(std::shared_ptr<detail::TaskState<T>> s) : state(std::move(s)) {}
    std::shared_ptr<detail::TaskState<T>> state;
};

} // namespace engine
