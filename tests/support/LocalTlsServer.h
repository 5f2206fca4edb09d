#pragma once

#include <atomic>
#include <memory>
#include <thread>

namespace testing_support {

// A TLS server on 127.0.0.1 and a free port with a freshly made self-signed certificate for "127.0.0.1", which no
// client that checks certificates accepts. A client that completed the handshake anyway would be answered
// "200 ok"; HandshakesCompleted counts those. Serves on its own thread until destroyed.
class LocalTlsServer {
public:
    LocalTlsServer();
    ~LocalTlsServer();
    LocalTlsServer(const LocalTlsServer&) = delete;
    LocalTlsServer& operator=(const LocalTlsServer&) = delete;

    int Port() const { return port; }
    // "https://127.0.0.1:<port>"
    std::string BaseUrl() const;
    int HandshakesCompleted() const { return handshakes; }
    int ConnectionsAccepted() const { return connections; }

private:
    struct Tls;
    void Serve();

    std::unique_ptr<Tls> tls;
    int fd = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> handshakes{0};
    std::atomic<int> connections{0};
    std::thread thread;
};

} // namespace testing_support
