#pragma once

#include "engine/crypto/Bytes.h"

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

namespace testing_support {

// A UDP socket on 127.0.0.1 and a free port that answers each datagram with what the callback returns, or
// stays silent when it returns nothing (time-out tests). Serves on its own thread until destroyed.
class LocalUdpResponder {
public:
    using Answer = std::function<std::optional<engine::Bytes>(const engine::Bytes& request)>;

    explicit LocalUdpResponder(Answer answer);
    ~LocalUdpResponder();
    LocalUdpResponder(const LocalUdpResponder&) = delete;
    LocalUdpResponder& operator=(const LocalUdpResponder&) = delete;

    int Port() const { return port; }
    std::vector<engine::Bytes> Received() const;

private:
    void Serve();

    Answer answer;
    int fd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
    mutable std::mutex mutex;
    std::vector<engine::Bytes> received;
};

} // namespace testing_support
