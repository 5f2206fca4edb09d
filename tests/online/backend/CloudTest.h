#pragma once

#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/StaticState.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveFileStore.h"
#include "engine/storage/WriteQueue.h"
#include "foundation/net/NetSettings.h"
#include "foundation/services/ConnectivityCheck.h"
#include "foundation/time/UTCTime.h"
#include "online/backend/OstrelCloud.h"
#include "support/EngineTest.h"
#include "support/LocalBackend.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>

namespace online_tests {

using Module::Online::OstrelCloud;
using testing_support::BackendAnswer;

// A fresh engine and data folder, a signed-in player with a written save, the game clock at a fixed time and the
// backend client speaking to the tests' stand-in backend on 127.0.0.1 (which answers 200 and nothing by default).
class CloudTest : public testing_support::EngineTest {
protected:
    static constexpr std::int64_t Start = 1'900'000'000;
    static constexpr const char* GmsId = "g-player";

    void SetUp() override {
        EngineTest::SetUp();
        // The client's state lives as long as the process; each test starts as a new one.
        engine::StaticState::ResetAll();
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
        auto& settings = OstrelLib::Utils::NetSettings::Instance();
        settings.backendUrl = backend.BaseUrl();
        settings.allowLoopbackHttp = true;
        previousCheck = OstrelLib::Utils::ConnectivityCheck::Install(
            [](bool, bool, bool) -> engine::Task<bool> { co_return true; });
        UTCTime::SetTime(Start);
        PlayerDB::User().SetGmsId(GmsId);
        PlayerDB::User().ServiceID();
        Settle(PlayerDB::FlushAsync(false, "test"));
    }
    void TearDown() override {
        OstrelLib::Utils::ConnectivityCheck::Install(previousCheck);
        engine::WriteQueue::Shared().WaitIdle();
        EngineTest::TearDown();
    }

    template <typename T> static T Settle(engine::Task<T> task) {
        EXPECT_TRUE(RunUntilDone([&] { return task.IsCompleted(); })) << "the task did not end";
        return task.Result();
    }
    static void Settle(engine::Task<void> task) {
        EXPECT_TRUE(RunUntilDone([&] { return task.IsCompleted(); })) << "the task did not end";
        task.Result();
    }

    void Answer(const std::string& path, int status, std::string body) {
        backend.On("POST", path, [status, body](const auto&) { return BackendAnswer{status, body}; });
    }
    int RequestsTo(const std::string& path) const {
        const auto all = backend.Requests();
        return static_cast<int>(std::count_if(all.begin(), all.end(), [&](const auto& r) { return r.path == path; }));
    }
    // The names of a request's fields, in the order sent.
    static std::vector<std::string> FieldNames(const testing_support::RecordedRequest& request) {
        std::vector<std::string> names;
        for (const auto& [name, value] : request.form) {
            names.push_back(name);
        }
        return names;
    }
    static engine::Bytes SaveBytes() {
        engine::WriteQueue::Shared().WaitIdle();
        return PlayerDB::LoadRawBytes().value_or(engine::Bytes{});
    }
    // The container as the save file holds it (its bytes change with every write's cipher).
    static engine::Json StoredSave() {
        engine::WriteQueue::Shared().WaitIdle();
        return engine::SaveFileStore(PlayerDB::SETTINGS()).Load(PlayerDB::DATA_KEY).value.value_or(engine::Json());
    }
    // A player who may sync: more than nine races and a completed versus game.
    static void MaySync() {
        PlayerDB::Metric().totalPlayedNum = 10;
        PlayerDB::Games().completedVSGames = {1};
    }

    testing_support::LocalBackend backend;

private:
    OstrelLib::Utils::ConnectivityCheck::StatusWithDialog previousCheck;
};

} // namespace online_tests
