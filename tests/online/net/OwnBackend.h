#pragma once

#include "server/BackendServer.h"
#include "server/BackendStore.h"
#include "support/TempFolder.h"

#include <memory>
#include <string>
#include <thread>

namespace online_tests {

// The game's own backend on 127.0.0.1 with its state in a temporary folder, serving its public pages, or with
// `allRoutes` every route; it can be stopped and started again on the same port, as a network that goes and comes
// back. Its payload passphrase is Passphrase.
class OwnBackend {
public:
    static constexpr const char* Passphrase = "test passphrase";

    explicit OwnBackend(bool allRoutes = false);
    ~OwnBackend();
    OwnBackend(const OwnBackend&) = delete;
    OwnBackend& operator=(const OwnBackend&) = delete;

    void Start();
    void Stop();

    std::string BaseUrl() const { return "https://127.0.0.1:" + std::to_string(port); }
    std::string CaFile() const;
    // Points the game's settings at it, trusting its authority.
    void UseFromGame() const;
    // What it keeps, as its operator's commands reach it.
    backend::BackendStore& Store() { return *store; }

private:
    testing_support::TempFolder state;
    std::unique_ptr<backend::BackendStore> store;
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendServer> server;
    std::thread serving;
    int port = 0;
    bool allRoutes = false;
};

} // namespace online_tests
