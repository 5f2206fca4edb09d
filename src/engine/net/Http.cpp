#include "engine/net/Http.h"

#include "engine/net/HttpClient.h"
#include "engine/tasks/Worker.h"

#include <memory>
#include <mutex>
#include <utility>

namespace engine {

namespace {
std::mutex transportMutex;
Http::Transport currentTransport;

Http::Transport CurrentTransport() {
    std::lock_guard lock(transportMutex);
    return currentTransport;
}

// Ties a token to the transfer's cancel flag. Leaving the scope also raises the flag, so a transfer whose awaiting
// task was abandoned (at shutdown) stops instead of running on to its time-out.
class CancelLink {
public:
    CancelLink(std::shared_ptr<std::atomic<bool>> flag, CancellationToken token)
        : token(std::move(token)), flag(std::move(flag)),
          registration(this->token.Register([target = this->flag] { target->store(true); })) {}
    CancelLink(const CancelLink&) = delete;
    CancelLink& operator=(const CancelLink&) = delete;
    ~CancelLink() {
        token.Unregister(registration);
        flag->store(true);
    }

private:
    CancellationToken token;
    std::shared_ptr<std::atomic<bool>> flag;
    std::uint64_t registration;
};

Task<HttpResponse> AwaitTransfer(std::function<HttpResponse()> transfer, std::shared_ptr<std::atomic<bool>> flag,
                                 CancellationToken token) {
    CancelLink link(std::move(flag), std::move(token));
    co_return co_await RunOnWorker<HttpResponse>(std::move(transfer));
}

} // namespace

// Not a coroutine itself: the work is bound here, and only the wait suspends.
Task<HttpResponse> Http::Send(HttpRequest request, CancellationToken token) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    std::function<HttpResponse()> transfer = [request = std::move(request), flag, transport = CurrentTransport()] {
        return transport ? transport(request, flag.get()) : HttpClient::Perform(request, flag.get());
    };
    return AwaitTransfer(std::move(transfer), std::move(flag), std::move(token));
}

Http::Transport Http::SetTransport(Transport transport) {
    std::lock_guard lock(transportMutex);
    return std::exchange(currentTransport, std::move(transport));
}

} // namespace engine
