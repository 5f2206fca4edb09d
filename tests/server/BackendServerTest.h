#pragma once

#include "TestDatabase.h"
#include "server/BackendServer.h"
#include "server/LocalCertificates.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace server_tests {

// A device, and the account and token it speaks with.
struct Player {
    std::string device;
    std::string secret;
    std::string gsId;
    std::string accountSecret;
    std::string token;
};

// A backend on 127.0.0.1 and a free port with its own TLS files and database in a temporary folder, and a clock the
// test sets. Clients trust the test's authority and check the certificate.
class BackendServerTest : public testing::Test {
protected:
    static constexpr const char* Passphrase = "test passphrase";
    static constexpr std::int64_t Start = 1'800'000'000;

    void SetUp() override {
        if (const auto why = TestDatabase::Unavailable()) {
            GTEST_SKIP() << *why;
        }
        StartServer();
    }
    void TearDown() override { StopServer(); }

    void StartServer();
    void StopServer();

    std::unique_ptr<httplib::SSLClient> Client() const;
    Player NewPlayer(bool withAccount = true);
    // Another device signed in to the same account.
    Player SecondDevice(const Player& first);
    std::string NewToken(const Player& player);

    httplib::Result Post(const Player& player, const std::string& path, const httplib::MultipartFormDataItems& form);
    httplib::Result Post(const Player& player, const std::string& path, const httplib::Params& form);
    httplib::Result Get(const Player& player, const std::string& path);

    // A sync or upload form for the player's account with a save of `saveBytes` bytes.
    httplib::MultipartFormDataItems SaveForm(const Player& player, const std::string& op, std::int64_t fileDate,
                                             const std::string& save, const std::string& sid = "sid-1",
                                             const std::string& id = " ", const std::string& create = "1") const;
    // The enciphered decimal uid, as the game keeps it.
    std::string EncryptedUid(std::int64_t uid) const;

    testing_support::TempFolder state;
    std::atomic<std::int64_t> now{Start};
    std::unique_ptr<backend::BackendStore> store;
    std::unique_ptr<backend::BackendService> service;
    std::unique_ptr<backend::BackendServer> server;
    std::thread serving;
    int port = 0;
};

} // namespace server_tests
