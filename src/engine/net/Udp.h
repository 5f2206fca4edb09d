#pragma once

#include "engine/net/UdpClient.h"
#include "engine/tasks/Task.h"

#include <string>

namespace engine {

// The UDP exchange for game code: it runs on a worker thread and the task resumes on the main thread.
class Udp {
public:
    static Task<UdpResult> Exchange(std::string host, int port, Bytes request, int connectTimeoutMs = 3000,
                                    int receiveTimeoutMs = 2000);
};

} // namespace engine
