#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"
#include "engine/tasks/CancellationToken.h"
#include "engine/tasks/Task.h"

#include <atomic>
#include <functional>

namespace engine {

// HTTP for game code: the transfer runs on a worker thread and the task resumes on the main thread.
class Http {
public:
    // What carries a request; HttpClient::Perform unless a test puts a fake in its place. Called on worker threads.
    using Transport = std::function<HttpResponse(const HttpRequest&, const std::atomic<bool>* cancelFlag)>;

    // Never fails: transport errors arrive in the response, and a cancelled token ends the transfer as `Cancelled`.
    static Task<HttpResponse> Send(HttpRequest request, CancellationToken token = {});

    // Replaces the transport (an empty one restores libcurl); returns the previous one so a scope can restore it.
    static Transport SetTransport(Transport transport);
};

} // namespace engine
