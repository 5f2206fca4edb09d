/*
 * Runs the shipped probe list over TLS against a real backend on loopback, and checks how the
 * network settings guard it. Each test starts the engine, then the backend, then points the
 * settings singleton at it; the probes and the later settings calls read that shared state.
 * Teardown ends with the checker's reset, so no cached answer reaches the next test.
 */
#include "OwnBackend.h"

#include "foundation/net/NetSettings.h"
#include "online/net/NetChecker.h"
#include "support/EngineTest.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

namespace online_tests {

namespace {

using Module::Online::NetChecker;
using OstrelLib::Utils::NetSettings;

// The shipped probe list against the game's own backend over TLS.
class BackendProbeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        own = std::make_unique<OwnBackend>();
        own->UseFromGame();
    }
    void TearDown() override {
        own.reset();
        EngineTest::TearDown();
        NetChecker::ResetShared();
    }
    bool Probe() {
        auto run = NetChecker::Instance().TestPortal();
        EXPECT_TRUE(RunUntilDone([&] { return run.IsCompleted(); }));
        return run.Result();
    }

    std::unique_ptr<OwnBackend> own;
};

TEST_F(BackendProbeTest, TheBackendsPagesPassUnderItsOwnAuthority) {
    EXPECT_TRUE(Probe());
    // The next run starts at entry 1, the success page; from 0 it would pass on the first page
    // again and never ask this one.
    NetChecker::Instance()._ind = 1;
    EXPECT_TRUE(Probe()) << "the success page";
}

TEST_F(BackendProbeTest, CertificatesAreAlwaysChecked) {
    // The server's certificate comes from an authority made for this test, so without the file
    // nothing vouches for it and the probe must fail.
    NetSettings::Instance().caFile.clear();
    EXPECT_FALSE(Probe()) << "an authority the system does not know";
}

TEST_F(BackendProbeTest, PlainHttpIsRefusedOutsideTheTestsLoopbackSetting) {
    NetSettings::Instance().backendUrl = "http://127.0.0.1:1";
    engine::HttpRequest request;
    request.url = "http://127.0.0.1:1/x";
    NetSettings::Instance().Secure(request);
    EXPECT_TRUE(request.httpsOnly);
    NetSettings::Instance().allowLoopbackHttp = true;
    NetSettings::Instance().Secure(request);
    EXPECT_FALSE(request.httpsOnly);
    // The same request is used again, so Secure has to raise the flag it lowered a moment ago.
    request.url = "http://192.0.2.1/x";
    NetSettings::Instance().Secure(request);
    EXPECT_TRUE(request.httpsOnly) << "only 127.0.0.1";
}

TEST_F(BackendProbeTest, TheEnvironmentNamesTheBackendAndItsAuthority) {
    testing_support::ScopedEnvironment environment;
    environment.Set(NetSettings::UrlVariable, "https://127.0.0.1:4433/");
    environment.Set(NetSettings::CaVariable, "/state/tls/ca.pem");
    // Drops the loaded settings, so the next Instance() reads the two variables; the address loses
    // its trailing slash there.
    NetSettings::UnloadStatic();
    EXPECT_EQ(NetSettings::Instance().backendUrl, "https://127.0.0.1:4433");
    EXPECT_EQ(NetSettings::Instance().caFile, "/state/tls/ca.pem");
    EXPECT_TRUE(NetSettings::Instance().BackendIsLoopback());
}

} // namespace

} // namespace online_tests
