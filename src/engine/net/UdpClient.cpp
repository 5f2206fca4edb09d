/*
 * Sends one datagram and waits for one reply, with separate limits for connecting and for
 * receiving. UdpExchange turns exceptions into an error text around Exchange, which gets a
 * connected socket from ConnectWithin, sends, and calls Receive. The lookup runs on a detached
 * thread that shares a PendingConnect with the caller; its mutex and flags settle which side owns
 * the socket.
 */
#include "engine/net/UdpClient.h"

#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace engine {

namespace {

// The largest value of UDP's 16-bit length field, so a reply of any size fits without being cut.
constexpr std::size_t MaxDatagram = 65535;

using Clock = std::chrono::steady_clock;

// Owns a descriptor and closes it on every way out of Exchange; -1 stands for none. It cannot be
// copied, as two owners would close the same number twice.
class Socket {
public:
    explicit Socket(int fd = -1) : fd(fd) {}
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    ~Socket() {
        if (fd >= 0) {
            close(fd);
        }
    }
    int Get() const { return fd; }

private:
    int fd;
};

// Reads errno, so it must be called before anything else that may change it.
std::string SystemError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Resolves and connects on the calling thread; returns the socket or -1 with the reason in `error`.
int ResolveAndConnect(const std::string& host, int port, std::string& error) {
    addrinfo hints{};
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_DGRAM;
    addrinfo* found = nullptr;
    if (int status = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); status != 0) {
        error = "name lookup of " + host + " failed: " + gai_strerror(status);
        return -1;
    }
    // Frees the address list on each return below.
    std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, &freeaddrinfo);
    int fd = socket(found->ai_family, found->ai_socktype | SOCK_CLOEXEC, found->ai_protocol);
    if (fd < 0) {
        error = SystemError("socket");
        return -1;
    }
    // Connecting a UDP socket sends nothing. It fixes the peer, so send needs no address and recv
    // takes datagrams from that peer only.
    if (connect(fd, found->ai_addr, found->ai_addrlen) != 0) {
        error = SystemError("connect");
        close(fd);
        return -1;
    }
    return fd;
}

// What the lookup thread and the waiting caller share; the last of them to let go frees it.
struct PendingConnect {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    // Set by the caller when it gives up; from then on the lookup thread must close its own
    // socket.
    bool abandoned = false;
    int fd = -1;
    std::string error;
};

// Name lookup cannot be given a time-out, so it runs on its own thread and is left behind when it takes too long.
int ConnectWithin(const std::string& host, int port, int timeoutMs, std::string& error) {
    auto pending = std::make_shared<PendingConnect>();
    // The thread may outlive this call, so it holds copies of host and port and a share of the
    // state, never references.
    std::thread([pending, host, port] {
        std::string reason;
        int fd = ResolveAndConnect(host, port, reason);
        // Taken only after the slow lookup, so the caller can time out and lock the state
        // meanwhile.
        std::lock_guard lock(pending->mutex);
        if (pending->abandoned) {
            if (fd >= 0) {
                close(fd);
            }
            return;
        }
        pending->fd = fd;
        pending->error = std::move(reason);
        pending->finished = true;
        pending->done.notify_one();
    }).detach();

    std::unique_lock lock(pending->mutex);
    // The predicate guards against spurious wake-ups and against a lookup that finished before the
    // wait began.
    if (!pending->done.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return pending->finished; })) {
        // The mutex is held again here, so the thread has either stored its socket already or will
        // see this flag; the descriptor is neither leaked nor closed twice.
        pending->abandoned = true;
        error = "connecting to " + host + " timed out after " + std::to_string(timeoutMs) + " ms";
        return -1;
    }
    // A failed lookup also counts as finished: fd is then -1 and the text says why.
    error = pending->error;
    return pending->fd;
}

// Waits for one datagram against a fixed deadline, so interruptions do not extend the wait: with
// 2000 ms, a signal after 500 ms leaves 1500 for the next poll.
std::optional<Bytes> Receive(int fd, int timeoutMs, std::string& error) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (true) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd watch{fd, POLLIN, 0};
        // Never negative, which poll would take as waiting for ever; 0 still picks up a datagram
        // that has already arrived.
        int ready = poll(&watch, 1, static_cast<int>(left > 0 ? left : 0));
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0) {
            error = SystemError("poll");
            return std::nullopt;
        }
        if (ready == 0) {
            error = "no answer within " + std::to_string(timeoutMs) + " ms";
            return std::nullopt;
        }
        Bytes reply(MaxDatagram);
        ssize_t received = recv(fd, reply.data(), reply.size(), 0);
        if (received < 0 && errno == EINTR) {
            continue;
        }
        if (received < 0) {
            error = SystemError("receive");
            return std::nullopt;
        }
        // An empty datagram gives an empty reply, which differs from nullopt.
        reply.resize(static_cast<std::size_t>(received));
        return reply;
    }
}

UdpResult Exchange(const std::string& host, int port, const Bytes& request, int connectTimeoutMs,
                   int receiveTimeoutMs) {
    UdpResult result;
    // Checked first, so a bad port costs neither a thread nor a lookup.
    if (port < 1 || port > 65535) {
        result.error = "invalid port " + std::to_string(port);
        return result;
    }
    Socket socket(ConnectWithin(host, port, connectTimeoutMs, result.error));
    // ConnectWithin has already written the reason into result.error.
    if (socket.Get() < 0) {
        return result;
    }
    // MSG_NOSIGNAL makes a broken socket an error return, not a SIGPIPE.
    ssize_t sent = send(socket.Get(), request.data(), request.size(), MSG_NOSIGNAL);
    if (sent < 0 || static_cast<std::size_t>(sent) != request.size()) {
        result.error = sent < 0 ? SystemError("send") : "send was cut short";
        return result;
    }
    result.reply = Receive(socket.Get(), receiveTimeoutMs, result.error);
    return result;
}

} // namespace

UdpResult UdpExchange(const std::string& host, int port, const Bytes& request, int connectTimeoutMs,
                      int receiveTimeoutMs) {
    try {
        return Exchange(host, port, request, connectTimeoutMs, receiveTimeoutMs);
    } catch (const std::exception& e) {
        // Allocation, or no thread could be started for the lookup.
        return UdpResult{std::nullopt, std::string("time query failed: ") + e.what()};
    }
}

} // namespace engine
