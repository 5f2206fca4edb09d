/*
 * Puts a transport in place of the engine's that holds each request until the test answers, the
 * request is cancelled or this object goes away. The requesting thread waits inside the lambda
 * while the test calls the methods; they meet in State, under one mutex. An answer stays set, so
 * later requests get it at once.
 */
#include "support/HeldTransport.h"

#include <condition_variable>
#include <mutex>
#include <optional>

namespace testing_support {

// Shared with the lambda, so a request still returning can use it after the HeldTransport is gone.
struct HeldTransport::State {
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    int requests = 0;
    std::thread::id lastThread;
    // The cancel flag of the request held now; it lives while the request is held.
    const std::atomic<bool>* heldCancel = nullptr;
    bool lastCancelled = false;
    std::optional<engine::HttpResponse> answer;
    bool closed = false;
};

namespace {

// How often a held request looks at its cancel flag, which raises no signal of its own.
constexpr std::chrono::milliseconds CancelPoll{1};

} // namespace

HeldTransport::HeldTransport() : state(std::make_shared<State>()) {
    previous = engine::Http::SetTransport([state = state](const engine::HttpRequest&, const std::atomic<bool>* cancel) {
        std::unique_lock lock(state->mutex);
        ++state->requests;
        state->lastThread = std::this_thread::get_id();
        state->heldCancel = cancel;
        state->changed.notify_all();
        const auto raised = [cancel] { return cancel && cancel->load(); };
        while (!state->answer && !state->closed && !raised()) {
            // Gives up the mutex while waiting, which is what lets Answer and the destructor in.
            state->changed.wait_for(lock, CancelPoll);
        }
        state->heldCancel = nullptr;
        state->lastCancelled = raised();
        // A raised cancel flag wins over an answer; closing without an answer also ends as
        // Cancelled.
        if (state->answer && !state->lastCancelled) {
            return *state->answer;
        }
        engine::HttpResponse cancelled;
        cancelled.error = engine::HttpTransportError::Cancelled;
        return cancelled;
    });
}

HeldTransport::~HeldTransport() {
    // The old transport returns first, so new requests go there; only then are the held ones
    // released.
    engine::Http::SetTransport(std::move(previous));
    std::lock_guard lock(state->mutex);
    state->closed = true;
    state->changed.notify_all();
}

// Counts the requests since construction, including finished ones; false when the limit passes
// first.
bool HeldTransport::WaitForRequests(int count, std::chrono::milliseconds limit) const {
    std::unique_lock lock(state->mutex);
    return state->changed.wait_for(lock, limit, [&] { return state->requests >= count; });
}

void HeldTransport::Answer(engine::HttpResponse response) {
    std::lock_guard lock(state->mutex);
    state->answer = std::move(response);
    state->changed.notify_all();
}

int HeldTransport::Requests() const {
    std::lock_guard lock(state->mutex);
    return state->requests;
}

bool HeldTransport::Cancelled() const {
    std::lock_guard lock(state->mutex);
    // Reads the live flag while a request is held, and afterwards how the last one ended.
    return state->heldCancel ? state->heldCancel->load() : state->lastCancelled;
}

std::thread::id HeldTransport::LastThread() const {
    std::lock_guard lock(state->mutex);
    return state->lastThread;
}

} // namespace testing_support
