#pragma once

#include "engine/crypto/Bytes.h"

#include <optional>
#include <string>

namespace engine {

struct UdpResult {
    std::optional<Bytes> reply; // the first datagram that came back, as received
    std::string error;          // why there is no reply; empty on success
};

// One request and one answer over UDP/IPv4 (the time query). Name lookup and connect together are bounded by
// connectTimeoutMs (a lookup still running then is abandoned on its thread), the wait for the answer by
// receiveTimeoutMs. Blocking; never throws.
UdpResult UdpExchange(const std::string& host, int port, const Bytes& request, int connectTimeoutMs = 3000,
                      int receiveTimeoutMs = 2000);

} // namespace engine
