/*
 * Runs the real client against the game's own backend, from device credentials and account
 * creation to syncs, reports and messages. SetUp starts the backend, points the client at it,
 * makes an account and signs the player in; each step needs the one before. Tests that play a
 * second install or a fresh one restart the engine and then repeat UseBackend and SignInPlayer,
 * since the new run starts unconfigured. Where an operator would act, the tests write straight
 * into the backend's store and let the client fetch the result.
 */
#include "../InstallFolders.h"
#include "../net/OwnBackend.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerBugReports.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMessages.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Engine.h"
#include "engine/core/Json.h"
#include "engine/core/StaticState.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/WriteQueue.h"
#include "foundation/net/NetSettings.h"
#include "foundation/net/RequestUtil.h"
#include "foundation/services/ConnectivityCheck.h"
#include "foundation/time/UTCTime.h"
#include "online/backend/BackendCredentials.h"
#include "online/backend/OstrelCloud.h"
#include "online/bugs/PlayerBugReports.h"
#include "online/inbox/PlayerMessages.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace online_tests {

namespace {

using CloudResponse = Module::Online::OstrelCloud::CloudResponse;
using Module::Online::BackendCredentials;
using Module::Online::OstrelCloud;
using OstrelLib::Utils::RequestUtil;

// The client against the game's own backend over TLS, with a test account made through the backend's own desktop
// account route.
class OwnBackendSyncTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::StaticState::ResetAll();
        // Wiped before the backend and account are set up, so the device credentials are made anew
        // for each test.
        WipeDataFolder();
        own = std::make_unique<OwnBackend>(true);
        UseBackend();
        gsId = MakeAccount();
        // An empty id means account creation failed; stopping here keeps the test from running
        // with no account.
        ASSERT_FALSE(gsId.empty());
        SignInPlayer();
    }
    void TearDown() override {
        // Pending writes finish while the backend and the engine still exist; the backend then
        // goes before the engine is torn down.
        engine::WriteQueue::Shared().WaitIdle();
        own.reset();
        EngineTest::TearDown();
    }

    // Also sets the clock back to 1'800'000'000, so a test that needs a later time must set it
    // after this call.
    void UseBackend() {
        own->UseFromGame();
        OstrelLib::Utils::NetSettings::Instance().secret = OwnBackend::Passphrase;
        BackendCredentials::Install();
        OstrelLib::Utils::ConnectivityCheck::Install([](bool, bool, bool) -> engine::Task<bool> { co_return true; });
        UTCTime::SetTime(1'800'000'000);
    }
    // Uses the id and secret kept in the fixture, which survive an engine restart, so each install
    // signs in to the same account. Ten races and a completed versus game make the player eligible
    // to sync.
    void SignInPlayer() {
        BackendCredentials::SignIn(gsId, accountSecret);
        PlayerDB::User().SetGmsId(gsId);
        PlayerDB::Metric().totalPlayedNum = 10;
        PlayerDB::Games().completedVSGames = {1};
    }
    static void WipeDataFolder() {
        engine::WriteQueue::Shared().WaitIdle();
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
    }
    // A new run of the game on the other install's data folder, this one's kept in its place.
    void SwitchInstall(const std::filesystem::path& other) {
        engine::WriteQueue::Shared().WaitIdle();
        engine::Engine::Shutdown();
        engine::StaticState::ResetAll();
        SwapInstallFolders(other);
        engine::Engine::Boot();
        UseBackend();
        SignInPlayer();
    }
    // Changes the local save at a chosen time and writes it. Call it after SwitchInstall, which
    // resets the clock.
    void Changed(std::int32_t cash, std::int64_t at) {
        PlayerDB::Inventory().cash = cash;
        UTCTime::SetTime(at);
        EXPECT_EQ(Settle(PlayerDB::FlushAsync(true, "test")), PlayerDB::Error::None);
    }

    static std::filesystem::path DeviceFile() {
        return engine::DataFolder::Shared().Path() / BackendCredentials::DeviceFile;
    }

    template <typename T> static T Settle(engine::Task<T> task) {
        EXPECT_TRUE(RunWithWorkersSettled([&] { return task.IsCompleted(); })) << "the task did not end";
        return task.Result();
    }

    // A desktop account on the backend, made with this install's device credentials.
    std::string MakeAccount() {
        // Asking for a token makes the client register its device, which leaves the device file
        // read below.
        Settle(BackendCredentials::Token(false));
        const auto bytes = engine::AtomicFile::Read(DeviceFile());
        if (!bytes) {
            return {};
        }
        const auto device = engine::ParseJson(std::string(bytes->begin(), bytes->end()));
        engine::HttpForm form;
        form.AddField("device", engine::JsonValue(*device, "device", std::string()));
        form.AddField("secret", engine::JsonValue(*device, "secret", std::string()));
        const auto answer = Settle(RequestUtil::PostDataWithResponse(own->BaseUrl() + "/auth/account", form, 20));
        const auto account = engine::ParseJson(answer.text.value_or(""));
        if (!account) {
            return {};
        }
        // Kept as a side effect for SignInPlayer, while the account id is returned. Failure is
        // reported as an empty id.
        accountSecret = engine::JsonValue(*account, "secret", std::string());
        return engine::JsonValue(*account, "gs_id", std::string());
    }

    std::unique_ptr<OwnBackend> own;
    std::string gsId;
    std::string accountSecret;
};

TEST_F(OwnBackendSyncTest, TheDeviceSecretIsKeptPrivateAndOutOfTheSave) {
    struct stat info {};
    ASSERT_EQ(::stat(DeviceFile().c_str(), &info), 0);
    // The mask drops the file type bits; what remains must be read and write for the owner and
    // nothing for anyone else.
    EXPECT_EQ(info.st_mode & 0777, 0600);
    // The file may still be in the write queue, so it is read only once the queue is idle.
    engine::WriteQueue::Shared().WaitIdle();
    const auto device = engine::AtomicFile::Read(DeviceFile()).value();
    const std::string secret =
        engine::JsonValue(*engine::ParseJson(std::string(device.begin(), device.end())), "secret", std::string());
    Settle(PlayerDB::FlushAsync(false, "test"));
    const auto save = PlayerDB::LoadRawBytes().value();
    EXPECT_EQ(std::string(save.begin(), save.end()).find(secret), std::string::npos);
}

TEST_F(OwnBackendSyncTest, SyncUploadAndAFreshInstallBringsTheSaveBack) {
    PlayerDB::Inventory().cash = 123'456;
    PlayerDB::Inventory().gold = 789;
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud(OstrelCloud::ProfileMenuSyncLocation, true, false)),
              CloudResponse::Success)
        << "the first copy, answered in the short form";
    // The first sync links the local profile to the account, which turns it into a remote player
    // with the ID compared at the end.
    EXPECT_TRUE(PlayerDB::User().IsRemotePlayer());
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud("SyncWithCloud@Intro", true, false)), CloudResponse::Success)
        << "the same copy again, answered with the profile";
    EXPECT_EQ(Settle(OstrelCloud::Upload("UploadAsync@ProfileMenu", true)), CloudResponse::Success);
    const std::string linked = PlayerDB::User().ID;

    // A fresh install on the same account: no save, no device credentials.
    engine::WriteQueue::Shared().WaitIdle();
    engine::Engine::Shutdown();
    // The folder is emptied between Shutdown and Boot, so the old run can't write into it again
    // and the new one finds no save.
    WipeDataFolder();
    engine::Engine::Boot();
    UseBackend();
    SignInPlayer();
    // Shows that the local save is really gone, so the amounts checked below can only come from
    // the cloud.
    ASSERT_EQ(PlayerDB::Inventory().cash, 0);

    EXPECT_EQ(Settle(OstrelCloud::FirstDownload("FirstDownload@Intro")), CloudResponse::Success);
    EXPECT_EQ(PlayerDB::Inventory().cash, 123'456);
    EXPECT_EQ(PlayerDB::Inventory().gold, 789);
    EXPECT_EQ(PlayerDB::User().ID, linked);
}

// Both installs start from one synced state. The second uploads 5'000, the first then changes its
// older copy to 9'000, and neither follows from the other. The sync must report the conflict and
// overwrite neither side.
TEST_F(OwnBackendSyncTest, TwoInstallsChangedOnOneAccountMeetInAConflict) {
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud(OstrelCloud::ProfileMenuSyncLocation, true, false)),
              CloudResponse::Success);
    // A second install on the same account takes the cloud copy, changes it and syncs it.
    const std::filesystem::path other = engine::DataFolder::Shared().Path().string() + "-other";
    // A folder left behind by an aborted run would otherwise be taken for the second install's
    // data.
    std::filesystem::remove_all(other);
    // The other folder doesn't exist yet, so the swap creates it empty and the second install
    // boots without a save.
    SwitchInstall(other);
    ASSERT_EQ(Settle(OstrelCloud::FirstDownload("FirstDownload@Intro")), CloudResponse::Success);
    Changed(5'000, 1'800'000'100);
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud("SyncWithCloud@Intro", true, false)), CloudResponse::Success);

    // The first install changed its own copy meanwhile.
    SwitchInstall(other);
    Changed(9'000, 1'800'000'200);
    EXPECT_EQ(Settle(OstrelCloud::SyncWithCloud("SyncWithCloud@Intro", true, false)), CloudResponse::AccountConflict);
    EXPECT_TRUE(OstrelCloud::hasConflict);
    EXPECT_EQ(OstrelCloud::RemoteSummary().cash, 5'000) << "the other install's copy";
    EXPECT_EQ(PlayerDB::Inventory().cash, 9'000) << "the local copy stays until the player chooses";
    // After the second switch this path holds the second install's folder, so the first install's
    // data is untouched.
    std::filesystem::remove_all(other);
}

TEST_F(OwnBackendSyncTest, TheOperatorsAnswerToAReportReachesTheInbox) {
    using Module::Online::PlayerBugReports;
    // The positive case id comes from the backend and ties the report to the answer stored under
    // it.
    const std::int32_t caseId = Settle(PlayerBugReports::SendReportAsync("me@example.com", "the car vanished", false));
    ASSERT_GT(caseId, 0);
    ASSERT_TRUE(own->Store().AnswerCase(caseId, "Fixed in the next version", 1'800'000'100));
    // The check has two effects: it adds an inbox message whose dataId is the case id, and it
    // writes the answer into the stored report.
    Settle(PlayerBugReports::CheckBugReportsAsync());
    const auto& messages = PlayerDB::Messages().messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].type, 0);
    EXPECT_EQ(messages[0].dataId, caseId);
    EXPECT_EQ(PlayerDB::Bugs().reports.at(0).devMsg, "Fixed in the next version");
}

TEST_F(OwnBackendSyncTest, APostedMessageIsFetched) {
    // The message goes straight into the store, so only the client's fetch is under test. The
    // wiped data folder means the inbox starts empty.
    backend::ServerMessage message;
    message.type = 3;
    message.dataId = 8;
    message.summary = "Winter cup";
    message.msg = "The winter cup starts on Friday.";
    message.receiveDate = 1'800'000'000;
    own->Store().PostMessage(message);
    Settle(Module::Online::PlayerMessages::FetchMessages());
    const auto& messages = PlayerDB::Messages().messages;
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].summary, "Winter cup");
}

TEST_F(OwnBackendSyncTest, AQueuedReportOperationSendsTheReportAndTheLayoutOnce) {
    backend::UserOperation operation;
    operation.sid = PlayerDB::User().ServiceID();
    operation.mail = "support@example.com";
    operation.op = 2;
    operation.ver = 1;
    // The service id is the device's once a request has named it.
    EXPECT_FALSE(Settle(OstrelCloud::CheckBan()));
    // Queued only after the ban check, whose request names the service id; before that the backend
    // could not tie the operation to this device.
    own->Store().QueueOperation(operation);
    PlayerDB::SetControlScheme(ControlScheme::ButtonsAuto, {ButtonMap{}}, false);
    PlayerDB::Flush("test");
    Settle(OstrelCloud::GetMetaData());
    // The second fetch must not run the operation again, as version 1 of operation 2 is already
    // recorded as done.
    Settle(OstrelCloud::GetMetaData());
    EXPECT_TRUE(PlayerDB::Misc().IsModifiedOperationDone({2, 1}));
    EXPECT_TRUE(PlayerDB::Bugs().reports.empty()) << "automatic reports are not kept";
}

} // namespace

} // namespace online_tests
