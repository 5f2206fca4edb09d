/*
 * Answers UDP datagrams on the loopback interface through a callback supplied by the test. A
 * single thread polls the socket, records each datagram and then asks the callback for a reply.
 * The record is shared with the test's thread under the mutex, while the stop flag is atomic.
 */
#include "LocalUdpResponder.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace testing_support {

namespace {

// How often the serving thread looks at the stop flag.
constexpr int PollIntervalMs = 20;

} // namespace

LocalUdpResponder::LocalUdpResponder(Answer answer) : answer(std::move(answer)) {
    fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof(address);
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "the local UDP responder could not bind a port on 127.0.0.1";
        return;
    }
    port = ntohs(address.sin_port);
    thread = std::thread([this] { Serve(); });
}

// The thread sees the flag after at most one poll interval unless it is busy in the callback; the
// socket is closed only once nothing polls it.
LocalUdpResponder::~LocalUdpResponder() {
    stopping = true;
    if (thread.joinable()) {
        thread.join();
    }
    if (fd >= 0) {
        close(fd);
    }
}

std::vector<engine::Bytes> LocalUdpResponder::Received() const {
    std::lock_guard lock(mutex);
    return received;
}

void LocalUdpResponder::Serve() {
    // Larger than the biggest UDP payload over IPv4 (65507 bytes), so no datagram is cut short.
    engine::Bytes buffer(65535);
    while (!stopping) {
        pollfd watch{fd, POLLIN, 0};
        if (poll(&watch, 1, PollIntervalMs) <= 0) {
            continue;
        }
        sockaddr_in peer{};
        socklen_t peerLength = sizeof(peer);
        ssize_t size = recvfrom(fd, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&peer), &peerLength);
        if (size < 0) {
            continue;
        }
        engine::Bytes request(buffer.begin(), buffer.begin() + size);
        {
            // Recorded before the reply goes out, so a client holding its reply finds the request
            // in Received. The lock ends before the callback runs, which may therefore call
            // Received itself.
            std::lock_guard lock(mutex);
            received.push_back(request);
        }
        if (std::optional<engine::Bytes> reply = answer(request)) {
            sendto(fd, reply->data(), reply->size(), 0, reinterpret_cast<sockaddr*>(&peer), peerLength);
        }
    }
}

} // namespace testing_support
