#pragma once

#include "engine/device/Device.h"
#include "engine/tasks/Task.h"
#include "foundation/net/NetSettings.h"
#include "support/EngineTest.h"
#include "support/LocalBackend.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <string>

namespace foundation_tests {

// A fresh engine that speaks to a local backend on 127.0.0.1, as a device with a known id.
class BackendTest : public testing_support::EngineTest {
protected:
    // Its Base64, "fn5+Pz8/eA==", holds every character a query must escape.
    static constexpr const char* DeviceId = "~~~???x";
    static constexpr const char* DeviceIdBase64 = "fn5+Pz8/eA==";

    void SetUp() override {
        EngineTest::SetUp();
        previousId = engine::Device::OverrideUniqueIdentifier(DeviceId);
        OstrelLib::Utils::NetSettings::Instance().backendUrl = backend.BaseUrl();
        OstrelLib::Utils::NetSettings::Instance().allowLoopbackHttp = true;
    }
    void TearDown() override {
        engine::Device::OverrideUniqueIdentifier(previousId);
        EngineTest::TearDown();
    }

    // Runs frames until the task completes and answers its result.
    template <typename T>
    static T Finish(engine::Task<T>& task, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
        EXPECT_TRUE(RunUntilDone([&] { return task.IsCompleted(); }, limit));
        return task.Result();
    }

    int RequestsTo(const std::string& path) const {
        const auto all = backend.Requests();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path == path; }));
    }

    testing_support::LocalBackend backend;

private:
    std::optional<std::string> previousId;
};

} // namespace foundation_tests
