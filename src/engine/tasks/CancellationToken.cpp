/*
 * Shares one state between a source and its tokens, so cancelling the source reaches each copy of
 * its token. Cancel sets the flag and then runs the registered callbacks; timers and linked
 * sources hold the state weakly and also end in Cancel. Nothing here locks, so calls belong on one
 * thread.
 */
#include "engine/tasks/CancellationToken.h"

#include "engine/tasks/TaskScheduler.h"
#include "engine/time/Time.h"

#include <algorithm>

namespace engine {

// An id of 0 means nothing was stored: the token has no state, or the callback has already run.
// Stored ids start at 1, so passing 0 to Unregister matches nothing.
std::uint64_t CancellationToken::Register(std::function<void()> callback) const {
    if (!state) {
        return 0;
    }
    if (state->cancelled) {
        callback();
        return 0;
    }
    const auto id = state->nextRegistration++;
    state->callbacks.emplace_back(id, std::move(callback));
    return id;
}

void CancellationToken::Unregister(std::uint64_t registration) const {
    if (state) {
        std::erase_if(state->callbacks, [&](const auto& entry) { return entry.first == registration; });
    }
}

CancellationTokenSource::CancellationTokenSource() : state(std::make_shared<detail::CancellationState>()) {}

void CancellationTokenSource::Cancel() {
    if (state->cancelled) {
        return;
    }
    state->cancelled = true;
    // Moved out so that a callback may call Register or Unregister without disturbing this loop.
    auto callbacks = std::move(state->callbacks);
    for (auto& [id, callback] : callbacks) {
        callback();
    }
}

void CancellationTokenSource::CancelAfter(float seconds, DelayType type) {
    std::weak_ptr<detail::CancellationState> weak = state;
    // Summed in double, as Delay sums: in float, sixty frames of 1/60 s come to less than a second.
    auto elapsed = std::make_shared<double>(0.0);
    TaskScheduler::Add(FrameStage::Update, [weak, elapsed, seconds, type] {
        auto alive = weak.lock();
        if (!alive || alive->cancelled || TaskScheduler::IsShuttingDown()) {
            return true;
        }
        *elapsed += type == DelayType::Scaled ? Time::DeltaTime() : Time::UnscaledDeltaTime();
        if (*elapsed < seconds) {
            return false;
        }
        // Wraps the shared state to reuse Cancel; the state its constructor made is dropped.
        CancellationTokenSource source;
        source.state = alive;
        source.Cancel();
        return true;
    });
}

CancellationTokenSource CancellationTokenSource::CreateLinked(const std::vector<CancellationToken>& tokens) {
    CancellationTokenSource linked;
    std::weak_ptr<detail::CancellationState> weak = linked.state;
    for (const auto& token : tokens) {
        // A token already cancelled runs this at once, so the linked source is returned cancelled.
        token.Register([weak] {
            if (auto alive = weak.lock()) {
                CancellationTokenSource source;
                source.state = alive;
                source.Cancel();
            }
        });
    }
    return linked;
}

} // namespace engine
