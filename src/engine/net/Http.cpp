/*
 * Builds the blocking transfer that a worker thread runs and lets a cancellation token stop it.
 * Send creates one shared flag, Transfer binds it to the request and the current transport, and
 * the CancelLink held by AwaitTransfer raises it on cancellation or on leaving. The replaceable
 * transport is shared state behind a mutex.
 */
#include "engine/net/Http.h"

#include "engine/net/HttpClient.h"

#include <mutex>

namespace engine {

namespace {
std::mutex transportMutex;
Http::Transport currentTransport;

// Returns a copy, so the lock is not held while a transfer runs.
Http::Transport CurrentTransport() {
    std::lock_guard lock(transportMutex);
    return currentTransport;
}
} // namespace

// The members initialise in declaration order, so registration comes last and can use the token
// and flag already moved into place. The callback holds its own share of the flag rather than a
// pointer to this link.
Http::CancelLink::CancelLink(std::shared_ptr<std::atomic<bool>> flag, CancellationToken token)
    : token(std::move(token)), flag(std::move(flag)),
      registration(this->token.Register([target = this->flag] { target->store(true); })) {
    ++inFlight;
}

Http::CancelLink::~CancelLink() {
    --inFlight;
    token.Unregister(registration);
    flag->store(true);
}

std::function<HttpResponse()> Http::Transfer(HttpRequest request, std::shared_ptr<std::atomic<bool>> cancelFlag) {
    // The transport is picked here, when the work is built, so a later SetTransport does not
    // affect this transfer. The captured shared pointer keeps the flag alive while the worker
    // reads it.
    return [request = std::move(request), flag = std::move(cancelFlag), transport = CurrentTransport()] {
        return transport ? transport(request, flag.get()) : HttpClient::Perform(request, flag.get());
    };
}

Task<HttpResponse> Http::Send(HttpRequest request, CancellationToken token) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    std::function<HttpResponse()> work = Transfer(std::move(request), flag);
    return AwaitTransfer<HttpResponse>(std::move(work), std::move(flag), std::move(token));
}

Http::Transport Http::SetTransport(Transport transport) {
    std::lock_guard lock(transportMutex);
    return std::exchange(currentTransport, std::move(transport));
}

} // namespace engine
