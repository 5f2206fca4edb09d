#pragma once

#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/DelayType.h"
#include "engine/tasks/TaskScheduler.h"
#include "engine/time/FrameStage.h"
#include "engine/time/Time.h"

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

// With g++ 12, a lambda written inside a co_await expression is destroyed twice, so one that captures by value
// (a shared_ptr, a string) frees its captures early. Name such a lambda, or the wait built from it, first:
//     WaitUntil finished([result] { return result->done; });
//     co_await finished;
// Lambdas that capture nothing or only by reference are safe inline.

namespace detail {

// A wait polled once per pass of its stage until Poll() holds or its token is cancelled.
template <typename Derived> class PolledWait {
public:
    PolledWait(FrameStage stage, CancellationToken token) : stage(stage), token(std::move(token)) {}

    bool await_ready() {
        if (token.IsCancellationRequested()) {
            cancelled = Self().CancelIsFailure();
            return true;
        }
        return Self().ReadyAtOnce();
    }
    void await_suspend(std::coroutine_handle<> handle) {
        TaskScheduler::Add(stage, [this, handle] {
            if (token.IsCancellationRequested() || TaskScheduler::IsShuttingDown()) {
                cancelled = TaskScheduler::IsShuttingDown() || Self().CancelIsFailure();
                handle.resume();
                return true;
            }
            if (!Self().Poll()) {
                return false;
            }
            handle.resume(); // may destroy this wait: nothing is touched after it
            return true;
        });
    }
    void await_resume() const {
        if (cancelled) {
            throw OperationCanceledException();
        }
    }

    bool ReadyAtOnce() { return false; }
    bool CancelIsFailure() const { return true; }

private:
    Derived& Self() { return static_cast<Derived&>(*this); }
    FrameStage stage;
    CancellationToken token;
    bool cancelled = false;
};

} // namespace detail

// Resumes on the next pass of the stage.
class Yield : public detail::PolledWait<Yield> {
public:
    explicit Yield(FrameStage stage = FrameStage::Update, CancellationToken token = {})
        : PolledWait(stage, std::move(token)) {}
    bool Poll() { return true; }
};

// Resumes at the stage in a later frame than the one it started in.
class NextFrame : public detail::PolledWait<NextFrame> {
public:
    explicit NextFrame(CancellationToken token = {}, FrameStage stage = FrameStage::Update)
        : PolledWait(stage, std::move(token)), startFrame(Time::FrameCount()) {}
    bool Poll() { return Time::FrameCount() > startFrame; }

private:
    std::int64_t startFrame;
};

// Resumes after the stage has run the given number of further passes.
class DelayFrame : public detail::PolledWait<DelayFrame> {
public:
    explicit DelayFrame(int frames, CancellationToken token = {}, FrameStage stage = FrameStage::Update)
        : PolledWait(stage, std::move(token)), remaining(frames) {}
    bool ReadyAtOnce() { return remaining <= 0; }
    bool Poll() { return --remaining <= 0; }

private:
    int remaining;
};

// Resumes once the chosen clock has advanced by the given seconds, counted pass by pass at the stage. The count is
// kept in double: summed in float, sixty frames of 1/60 s come to less than a second.
class Delay : public detail::PolledWait<Delay> {
public:
    explicit Delay(float seconds, DelayType type = DelayType::Scaled, CancellationToken token = {},
                   FrameStage stage = FrameStage::Update)
        : PolledWait(stage, std::move(token)), seconds(seconds), type(type) {}
    bool ReadyAtOnce() { return seconds <= 0; }
    bool Poll() {
        elapsed += type == DelayType::Scaled ? Time::DeltaTime() : Time::UnscaledDeltaTime();
        return elapsed >= seconds;
    }

private:
    float seconds;
    DelayType type;
    double elapsed = 0;
};

// The same in milliseconds, as most waits of the game are written.
inline Delay DelayMs(int milliseconds, DelayType type = DelayType::Scaled, CancellationToken token = {},
                     FrameStage stage = FrameStage::Update) {
    return Delay(static_cast<float>(milliseconds) / 1000.0f, type, std::move(token), stage);
}

// Resumes once the predicate holds, tested at once and then once per pass of the stage.
class WaitUntil : public detail::PolledWait<WaitUntil> {
public:
    explicit WaitUntil(std::function<bool()> predicate, CancellationToken token = {},
                       FrameStage stage = FrameStage::Update)
        : PolledWait(stage, std::move(token)), predicate(std::move(predicate)) {}
    bool ReadyAtOnce() { return predicate(); }
    bool Poll() { return predicate(); }

private:
    std::function<bool()> predicate;
};

inline WaitUntil WaitWhile(std::function<bool()> predicate, CancellationToken token = {},
                           FrameStage stage = FrameStage::Update) {
    return WaitUntil([p = std::move(predicate)] { return !p(); }, std::move(token), stage);
}

// Resumes normally once the token is cancelled.
class WaitUntilCanceled : public detail::PolledWait<WaitUntilCanceled> {
public:
    explicit WaitUntilCanceled(CancellationToken token) : PolledWait(FrameStage::Update, token), watched(token) {}
    bool ReadyAtOnce() { return watched.IsCancellationRequested(); }
    bool Poll() { return false; }
    bool CancelIsFailure() const { return false; }

private:
    CancellationToken watched;
};

} // namespace engine
