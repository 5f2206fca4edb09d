#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Worker.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// HTTP for game code: the transfer runs on a worker thread and the task resumes on the main thread.
class Http {
public:
    // What carries a request; HttpClient::Perform unless a test puts a fake in its place. Called on worker threads.
    using Transport = std::function<HttpResponse(const HttpRequest&, const std::atomic<bool>* cancelFlag)>;

    // Never fails: transport errors arrive in the response, and a cancelled token ends the transfer as `Cancelled`.
    static Task<HttpResponse> Send(HttpRequest request, CancellationToken token = {});
    // The same, with `finish` turning the response into the caller's own result on the worker thread too, so a
    // large body is decoded there and reaches the main thread by move, never copied on it.
    template <typename T>
    static Task<T> Send(HttpRequest request, std::function<T(HttpResponse)> finish, CancellationToken token = {});

    // Replaces the transport (an empty one restores libcurl); returns the previous one so a scope can restore it.
    static Transport SetTransport(Transport transport);

    // Transfers awaited now. Main thread only.
    static int InFlight() { return inFlight; }

private:
    // The transfer of `request` through the current transport, watching `cancelFlag`.
    static std::function<HttpResponse()> Transfer(HttpRequest request, std::shared_ptr<std::atomic<bool>> cancelFlag);

    // Ties a token to the transfer's cancel flag. Leaving the scope also raises the flag, so a transfer whose
    // awaiting task was abandoned (at shutdown) stops instead of running on to its time-out.
    class CancelLink {
    public:
        CancelLink(std::shared_ptr<std::atomic<bool>> flag, CancellationToken token);
        CancelLink(const CancelLink&) = delete;
        CancelLink& operator=(const CancelLink&) = delete;
        ~CancelLink();

    private:
        CancellationToken token;
        std::shared_ptr<std::atomic<bool>> flag;
        std::uint64_t registration;
    };

    static inline int inFlight = 0;

    template <typename T>
    static Task<T> AwaitTransfer(std::function<T()> work, std::shared_ptr<std::atomic<bool>> flag,
                                 CancellationToken token) {
        CancelLink link(std::move(flag), std::move(token));
        co_return co_await RunOnWorker<T>(std::move(work));
    }
};

// Not a coroutine itself: the work is bound here, and only the wait suspends.
template <typename T>
Task<T> Http::Send(HttpRequest request, std::function<T(HttpResponse)> finish, CancellationToken token) {
    auto flag = std::make_shared<std::atomic<bool>>(false);
    std::function<T()> work = [transfer = Transfer(std::move(request), flag), finish = std::move(finish)] {
        return finish(transfer());
    };
    return AwaitTransfer<T>(std::move(work), std::move(flag), std::move(token));
}

} // namespace engine
