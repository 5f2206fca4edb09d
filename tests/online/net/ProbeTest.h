#pragma once

#include "foundation/net/NetSettings.h"
#include "online/net/NetChecker.h"
#include "online/net/NetworkCheck.h"
#include "support/EngineTest.h"
#include "support/LocalBackend.h"

#include <string>
#include <vector>

namespace online_tests {

// The probe's pages on the tests' stand-in backend on 127.0.0.1: entry i is the page "/p<i>", which passes when
// the test lets it answer "ok<i>". Make it after the engine has booted.
class ProbePages {
public:
    ProbePages() {
        auto& settings = OstrelLib::Utils::NetSettings::Instance();
        settings.backendUrl = backend.BaseUrl();
        settings.allowLoopbackHttp = true;
    }

    static Module::Online::NetChecker& Checker() { return Module::Online::NetChecker::Instance(); }
    // What a run left behind for the next test: the cached answer, a run's flag still waiting to be lowered.
    static void ForgetShared() {
        Module::Online::NetChecker::ResetShared();
        Module::Online::NetworkCheck::ResetShared();
    }

    // `count` entries judged by their body; `manual` marks one as the manual entry.
    static void Use(int count, int manual = -1) {
        auto& portals = Checker().androidPortals;
        portals.clear();
        for (int i = 0; i < count; ++i) {
            portals.emplace_back("{backend}/p" + std::to_string(i), "ok" + std::to_string(i), 200,
                                 Module::Online::CaptivePortal::CheckMethod::Response, i == manual);
        }
        Checker().manualInd = -1;
    }
    void Passing(int entry) {
        backend.On("GET", "/p" + std::to_string(entry), [entry](const auto&) {
            return testing_support::BackendAnswer{200, "ok" + std::to_string(entry)};
        });
    }
    void Failing(int entry) {
        backend.On("GET", "/p" + std::to_string(entry), [](const auto&) {
            return testing_support::BackendAnswer{200, "captive portal"};
        });
    }
    // The entries asked, in order.
    std::vector<int> Asked() const {
        std::vector<int> asked;
        for (const auto& request : backend.Requests()) {
            asked.push_back(std::stoi(request.path.substr(2)));
        }
        return asked;
    }

    testing_support::LocalBackend backend;
};

class ProbeTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        pages = std::make_unique<ProbePages>();
    }
    void TearDown() override {
        pages.reset();
        EngineTest::TearDown();
        ProbePages::ForgetShared();
    }

    static Module::Online::NetChecker& Checker() { return ProbePages::Checker(); }

    bool Probe(bool manual = false) {
        auto run = Checker().TestPortal(manual);
        EXPECT_TRUE(RunUntilDone([&] { return run.IsCompleted(); }));
        return run.Result();
    }

    std::unique_ptr<ProbePages> pages;
};

} // namespace online_tests
