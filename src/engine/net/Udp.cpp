/*
 * Hands the blocking UdpExchange to RunOnWorker; host and request are moved into the job, which
 * therefore does not depend on the caller's arguments.
 */
#include "engine/net/Udp.h"

#include "engine/tasks/Worker.h"

namespace engine {

Task<UdpResult> Udp::Exchange(std::string host, int port, Bytes request, int connectTimeoutMs, int receiveTimeoutMs) {
    return RunOnWorker<UdpResult>(
        [host = std::move(host), port, request = std::move(request), connectTimeoutMs, receiveTimeoutMs] {
            return UdpExchange(host, port, request, connectTimeoutMs, receiveTimeoutMs);
        });
}

} // namespace engine
