#pragma once

#include "engine/tasks/DelayType.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// Thrown out of an awaited wait whose token was cancelled; a cancelled task is never reported as unobserved.
class OperationCanceledException : public std::exception {
public:
    const char* what() const noexcept override { return "The operation was cancelled"; }
};

namespace detail {
struct CancellationState {
    bool cancelled = false;
    std::uint64_t nextRegistration = 1;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
};
} // namespace detail

class CancellationToken {
public:
    CancellationToken() = default; // a token that is never cancelled
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state && state->cancelled; }
    bool CanBeCanceled() const { return state != nullptr; }
    // The callback runs once, on cancellation (at once when already cancelled). Returns an id for Unregister.
    std::uint64_t Register(std::function<void()> callback) const;
    void Unregister(std::uint64_t registration) const;

private:
    friend class CancellationTokenSource;
    explicit CancellationToken(std::shared_ptr<detail::CancellationState> s) : state(std::move(s)) {}
    std::shared_ptr<detail::CancellationState> state;
};

class CancellationTokenSource {
public:
    CancellationTokenSource();

    CancellationToken Token() const { return CancellationToken(state); }
    bool IsCancellationRequested() const { return state->cancelled; }
    void Cancel();
    // Cancels once the given game time (or real time) has passed, counted by the frame loop.
    void CancelAfter(float seconds, DelayType type = DelayType::Scaled);
    // A source cancelled when any of the given tokens is.
    static CancellationTokenSource CreateLinked(const std::vector<CancellationToken>& tokens);

private:
    std::shared_ptr<detail::CancellationState> state;
};

} // namespace engine
