#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <atomic>

namespace engine {

// Blocking HTTP(S) on libcurl. Each call owns its own handles, so any number of threads may call at once.
// Certificates are always verified; only http and https are spoken; up to MaxRedirects redirects are followed.
class HttpClient {
public:
    static constexpr long MaxRedirects = 5;

    // Never throws: every failure is reported in the response. Setting *cancelFlag ends the transfer within a
    // few tens of milliseconds with `Cancelled`.
    static HttpResponse Perform(const HttpRequest& request, const std::atomic<bool>* cancelFlag = nullptr);
};

} // namespace engine
