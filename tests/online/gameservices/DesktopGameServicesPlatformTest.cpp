/*
 * Checks the desktop sign-in, whose account lives in a file in a configuration folder apart from
 * the game's data folder. A silent sign-in only looks for a stored account, while a manual one may
 * also have the backend make a new one and store it. The fixture points the folder variable at a
 * temporary folder, and only the test that needs a live server starts OwnBackend. Tests run the
 * sign-in through GameServicesManager and then look at both its state and the file.
 */
#include "../net/OwnBackend.h"

#include "engine/core/Json.h"
#include "engine/core/StaticState.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/WriteQueue.h"
#include "foundation/net/NetSettings.h"
#include "online/backend/BackendCredentials.h"
#include "online/gameservices/DesktopAccountFile.h"
#include "online/gameservices/DesktopGameServicesPlatform.h"
#include "online/gameservices/GameServicesManager.h"
#include "support/EngineTest.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

namespace online_tests {

namespace {

using Module::Online::BackendCredentials;
using Module::Online::DesktopAccount;
using Module::Online::DesktopAccountFile;
using Module::Online::DesktopGameServicesPlatform;
using Module::Online::GameServicesManager;
using Module::Online::SignInStatus;

// The desktop's account on the game's own backend, kept in a configuration folder of the test's own.
class DesktopGameServicesPlatformTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::StaticState::ResetAll();
        // Set before the first sign-in, so that accounts are read and written in the test's folder
        // and not in the user's own configuration.
        environment.Set(DesktopAccountFile::FolderVariable, (accountFolder.Path() / "config").c_str());
        WipeDataFolder();
        BackendCredentials::Install();
        OstrelLib::Utils::NetSettings::Instance().secret = OwnBackend::Passphrase;
    }
    void TearDown() override {
        // The manager goes first and pending writes are finished next; only then is the backend
        // taken down, while nothing of the test still works with it.
        GameServicesManager::Release();
        engine::WriteQueue::Shared().WaitIdle();
        own.reset();
        EngineTest::TearDown();
    }

    void StartBackend() {
        own = std::make_unique<OwnBackend>(true);
        own->UseFromGame();
    }
    static void WipeDataFolder() {
        // Writes still queued could put files back after the folder was emptied, so the queue is
        // drained first.
        engine::WriteQueue::Shared().WaitIdle();
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
    }
    static SignInStatus SignIn(bool manually) {
        auto task = GameServicesManager::Instance().SignInAsync(manually);
        // The result is read only after frames and workers have run the task to its end.
        EXPECT_TRUE(RunWithWorkersSettled([&] { return task.IsCompleted(); }));
        return task.Result();
    }
    std::filesystem::path AccountFile() const { return accountFolder.Path() / "config" / DesktopAccountFile::FileName; }

    // Members are destroyed in reverse order, so the backend goes first, then the environment, and
    // last the folder that its variable names.
    testing_support::TempFolder accountFolder;
    testing_support::ScopedEnvironment environment;
    std::unique_ptr<OwnBackend> own;
};

// The same silent call is made before and after an account is stored, so the file alone makes the
// difference. No backend is started, so the stored account is enough for a success.
TEST_F(DesktopGameServicesPlatformTest, ASilentSignInTakesOnlyAStoredAccount) {
    EXPECT_EQ(SignIn(false), SignInStatus::Canceled);
    EXPECT_FALSE(GameServicesManager::Instance().IsSignedIn());
    ASSERT_TRUE(DesktopAccountFile::Store(DesktopAccount{"t-kept", "mira", "s3cret"}));
    EXPECT_EQ(SignIn(false), SignInStatus::Success);
    EXPECT_TRUE(GameServicesManager::Instance().IsSignedIn());
    EXPECT_EQ(GameServicesManager::Instance().GetUserId(), "t-kept");
    EXPECT_EQ(GameServicesManager::Instance().GetUsername(), "mira");
    EXPECT_EQ(GameServicesManager::Instance().GetPlatformName(), DesktopGameServicesPlatform::Name);
}

TEST_F(DesktopGameServicesPlatformTest, AManualSignInMakesAnAccountThatOutlivesTheDataFolder) {
    StartBackend();
    ASSERT_EQ(SignIn(true), SignInStatus::Success);
    const std::string gsId = GameServicesManager::Instance().GetUserId();
    EXPECT_FALSE(gsId.empty());
    EXPECT_EQ(GameServicesManager::Instance().GetUsername(), DesktopAccountFile::LoginName());

    // The file holds the account's secret, so its mode must be 0600, read and write for the owner
    // alone. The mask 0777 removes the file type bits that st_mode carries too.
    struct stat info {};
    ASSERT_EQ(::stat(AccountFile().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600);
    const auto bytes = engine::AtomicFile::Read(AccountFile());
    const auto json = engine::ParseJson(std::string(bytes->begin(), bytes->end()));
    ASSERT_TRUE(json);
    EXPECT_EQ(engine::JsonValue(*json, "gs_id", std::string()), gsId);
    EXPECT_FALSE(engine::JsonValue(*json, "secret", std::string()).empty());

    // The account's token is the backend's own proof of the sign-in.
    auto token = BackendCredentials::Token(true);
    ASSERT_TRUE(RunWithWorkersSettled([&] { return token.IsCompleted(); }));
    EXPECT_TRUE(token.Result().has_value()) << "the backend takes the account's secret";

    // Releasing the manager drops the account held in memory and the wipe removes the game's data,
    // so the next sign-in can find the same id only in the account file.
    GameServicesManager::Release();
    WipeDataFolder();
    EXPECT_EQ(SignIn(false), SignInStatus::Success);
    EXPECT_EQ(GameServicesManager::Instance().GetUserId(), gsId);
    // A manual sign-in would be able to make an account here; the unchanged id shows that the
    // stored one comes first.
    EXPECT_EQ(SignIn(true), SignInStatus::Success) << "a stored account is taken, no second one made";
    EXPECT_EQ(GameServicesManager::Instance().GetUserId(), gsId);
}

// Nothing is expected to listen on port 1, so the connection fails. The failure is told apart from
// a cancel, and no file is left that a later silent sign-in would take for an account.
TEST_F(DesktopGameServicesPlatformTest, AnUnreachableBackendMakesNoAccount) {
    OstrelLib::Utils::NetSettings::Instance().backendUrl = "http://127.0.0.1:1";
    OstrelLib::Utils::NetSettings::Instance().allowLoopbackHttp = true;
    EXPECT_EQ(SignIn(true), SignInStatus::InternalError);
    EXPECT_FALSE(GameServicesManager::Instance().IsSignedIn());
    EXPECT_FALSE(std::filesystem::exists(AccountFile()));
}

TEST_F(DesktopGameServicesPlatformTest, ADamagedAccountFileIsKeptAside) {
    // The folder is not made by the fixture, so it has to exist before the damaged file is
    // written.
    std::filesystem::create_directories(AccountFile().parent_path());
    const std::string damaged = "{\"gs_id\": 12";
    ASSERT_TRUE(engine::AtomicFile::Write(
                    AccountFile(), std::span(reinterpret_cast<const std::uint8_t*>(damaged.data()), damaged.size()))
                    .Succeeded());
    // To the player, a file that cannot be parsed is the same as no account: the silent sign-in is
    // cancelled, not failed.
    EXPECT_EQ(SignIn(false), SignInStatus::Canceled);
    EXPECT_FALSE(std::filesystem::exists(AccountFile()));
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(AccountFile().parent_path())) {
        // The file is renamed within its folder, so its contents are still there; exactly one such
        // copy may appear.
        aside += entry.path().filename().string().starts_with("account.json.corrupt-") ? 1 : 0;
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(DesktopGameServicesPlatformTest, WithAccountsTurnedOffEverySignInIsCancelled) {
    // An account is stored first, so the cancels come from the switch and not from a missing file.
    ASSERT_TRUE(DesktopAccountFile::Store(DesktopAccount{"t-kept", "mira", "s3cret"}));
    DesktopGameServicesPlatform::SetAccountsEnabled(false);
    EXPECT_EQ(SignIn(false), SignInStatus::Canceled);
    EXPECT_EQ(SignIn(true), SignInStatus::Canceled);
    EXPECT_EQ(GameServicesManager::Instance().GetUserId(), "");
}

} // namespace

} // namespace online_tests
