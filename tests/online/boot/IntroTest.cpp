#include "../InstallFolders.h"
#include "../net/OwnBackend.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Application.h"
#include "engine/device/Clipboard.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/WriteQueue.h"
#include "engine/tasks/Worker.h"
#include "engine/time/GameFrame.h"
#include "foundation/net/NetSettings.h"
#include "foundation/time/UTCTime.h"
#include "game/BootGame.h"
#include "online/backend/BackendCredentials.h"
#include "online/backend/OstrelCloud.h"
#include "online/boot/Intro.h"
#include "online/gameservices/DesktopAccountFile.h"
#include "online/gameservices/DesktopGameServicesPlatform.h"
#include "online/gameservices/GameServicesManager.h"
#include "online/menus/MainMenu.h"
#include "online/menus/ProfileSyncMenu.h"
#include "race/flow/GameManager.h"
#include "support/LocalUdpResponder.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/UIOstrelButton.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <vector>

namespace online_tests {

namespace {

using Module::Core::GameManager;
using Module::Core::Phase;
using Module::Online::DesktopAccountFile;
using Module::Online::Intro;
using Module::Online::MainMenu;
using Module::UI::PopupMenu;

// The game booted through its boot scene against the game's own backend on 127.0.0.1, with a desktop account kept
// in the test's own configuration folder. Frames run only once the transfers under way have ended.
class IntroTest : public ::testing::Test {
protected:
    void SetUp() override {
        environment.Set(DesktopAccountFile::FolderVariable, (accountFolder.Path() / "config").c_str());
        WipeDataFolder();
        BootGame();
        own = std::make_unique<OwnBackend>(true);
        UseBackend();
    }
    void TearDown() override {
        engine::AtomicFile::SetFreeSpaceHook(nullptr);
        engine::WriteQueue::Shared().WaitIdle();
        ShutdownGame();
        own.reset();
    }

    void UseBackend() const {
        own->UseFromGame();
        auto& net = OstrelLib::Utils::NetSettings::Instance();
        net.secret = OwnBackend::Passphrase;
        // The trusted time comes from the backend: the time server on this machine does not answer.
        net.ntpHost = "127.0.0.1";
        net.ntpPort = silentTimeServer.Port();
    }
    static void WipeDataFolder() {
        engine::WriteQueue::Shared().WaitIdle();
        for (const auto& entry : std::filesystem::directory_iterator(engine::DataFolder::Shared().Path())) {
            std::filesystem::remove_all(entry.path());
        }
    }
    // A player past the tutorial who took the privacy notice, saved before this boot.
    static void ReturningPlayer() {
        PlayerDB::Settings().SetPolicyConsent(PolicyConsent::Accepted);
        PlayerDB::Misc().TutorialEnd();
        PlayerDB::User().SetUsername("Mira");
        PlayerDB::Inventory().cash = 12'345;
        PlayerDB::User().GetRemoteID();
        PlayerDB::Flush("test");
    }
    // The desktop account, made once by a manual sign-in, as a player who signed in on an earlier run; its id.
    static std::string MakeDesktopAccount() {
        auto made = Module::Online::GameServicesManager::Instance().SignInAsync(true);
        RunUntil([&made] { return made.IsCompleted(); }, 1'000);
        EXPECT_EQ(made.Result(), Module::Online::SignInStatus::Success);
        const std::string gsId = Module::Online::GameServicesManager::Instance().GetUserId();
        Module::Online::GameServicesManager::Release();
        return gsId;
    }
    // Runs frames until the predicate holds; false when it never did.
    static bool RunUntil(const std::function<bool()>& done, int maxFrames = 20'000) {
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            engine::Worker::WaitIdle();
            engine::GameFrame::Run();
        }
        return done();
    }
    // Boots from the boot scene until the predicate holds; false when it never did.
    static bool BootUntil(const std::function<bool()>& done, int maxFrames = 20'000) {
        return engine::SceneManager::LoadScene(0) && RunUntil(done, maxFrames);
    }
    static std::function<bool()> DialogUp(std::string title) {
        return [title = std::move(title)] {
            const PopupMenu* dialog = PopupMenu::Instance();
            return dialog && dialog->Popup() && dialog->Popup()->Title() == title;
        };
    }
    // Presses a button of the dialog up and runs until that dialog has gone.
    static void Press(engine::Ref<Module::UI::UIOstrelButton> PopupMenu::*button) {
        const engine::Ref<PopupMenu> pressed = PopupMenu::Instance();
        ASSERT_TRUE(pressed && (pressed.Get()->*button));
        (pressed.Get()->*button)->OnClickListener.Invoke();
        ASSERT_TRUE(RunUntil([&pressed] { return !pressed; }));
    }
    template <typename T> static T Settle(engine::Task<T> task) {
        EXPECT_TRUE(RunUntil([&task] { return task.IsCompleted(); }, 2'000)) << "the task did not end";
        return task.Result();
    }
    // A new run of the game on the other install's data folder, this one's kept in its place; the desktop account
    // stays, as a phone keeps its platform account.
    void SwitchInstall(const std::filesystem::path& other) {
        engine::WriteQueue::Shared().WaitIdle();
        ShutdownGame();
        SwapInstallFolders(other);
        BootGame();
        UseBackend();
    }
    // A returning player signed in with the desktop account, booted once and synced: the profile is remote.
    static void RemoteReturningPlayer() {
        using Module::Online::OstrelCloud;
        ReturningPlayer();
        MakeDesktopAccount();
        ASSERT_TRUE(BootUntil(AtMainMenu));
        ASSERT_EQ(Settle(OstrelCloud::SyncWithCloud(OstrelCloud::ProfileMenuSyncLocation, true, false)),
                  OstrelCloud::CloudResponse::Success);
        ASSERT_TRUE(PlayerDB::User().IsRemotePlayer());
    }
    static std::string Percent() {
        const Intro* intro = engine::SceneObject::FindObjectOfType<Intro>();
        return intro && intro->percent ? intro->percent->Text() : "";
    }
    // The boot scene has gone and the main menu is up.
    static bool AtMainMenu() {
        const GameManager* manager = GameManager::Self();
        return manager && manager->phase == Phase::MAIN_MENU && MainMenu::Instance() != nullptr &&
               engine::SceneObject::FindObjectOfType<Intro>() == nullptr;
    }

    testing_support::TempFolder accountFolder;
    testing_support::ScopedEnvironment environment;
    testing_support::LocalUdpResponder silentTimeServer{[](const engine::Bytes&) { return std::nullopt; }};
    std::unique_ptr<OwnBackend> own;
};

TEST_F(IntroTest, AReturningPlayerSignedInWithTheDesktopAccountBootsToTheMainMenu) {
    ReturningPlayer();
    // This boot signs in silently.
    const std::string gsId = MakeDesktopAccount();

    // The percent figure follows the bar to its last fill.
    std::string lastPercent;
    ASSERT_TRUE(BootUntil([&] {
        if (const Intro* intro = engine::SceneObject::FindObjectOfType<Intro>(); intro && intro->percent) {
            lastPercent = intro->percent->Text();
        }
        return AtMainMenu();
    }));
    EXPECT_EQ(lastPercent, "98%");
    EXPECT_TRUE(Module::Online::GameServicesManager::Instance().IsSignedIn());
    EXPECT_EQ(PlayerDB::User().GmsId(), gsId);
    EXPECT_EQ(PlayerDB::Inventory().cash, 12'345);
    EXPECT_FALSE(Module::UI::PopupMenu::Displaying()) << "no dialog on the way";
}

TEST_F(IntroTest, AFirstLaunchWithoutAnAccountEntersTheTutorial) {
    Module::Online::DesktopGameServicesPlatform::SetAccountsEnabled(false);
    PlayerDB::Settings().SetPolicyConsent(PolicyConsent::Accepted);
    PlayerDB::Flush("test");
    ASSERT_TRUE(BootUntil([] {
        const GameManager* manager = GameManager::Self();
        return manager && manager->phase == Phase::PREPARE_TUTORIAL;
    }));
    EXPECT_NE(PlayerDB::Metric().registerDate, 0);
}

// The disk dialogs' two loops: retry checks again, continue warns once more, and a second continue goes on with the
// disk still full.
TEST_F(IntroTest, AFullDiskAsksToRetryOrContinueBeforeTheRoadGoesOn) {
    using Button = engine::Ref<Module::UI::UIOstrelButton> PopupMenu::*;
    struct Step {
        const char* dialog;
        Button press;
        bool roomAfter;
    };
    struct Row {
        const char* name;
        std::vector<Step> steps;
    };
    const Button retry = &PopupMenu::buttonPositive;
    const Button goOn = &PopupMenu::buttonNegative;
    const std::vector<Row> rows = {
        {"retry with room", {{"Dialog.Title.CheckDiskSpace", retry, true}}},
        {"continue, then retry with room",
         {{"Dialog.Title.CheckDiskSpace", goOn, false}, {"Dialog.Title.Warn", retry, true}}},
        {"continue, retry still full, retry with room",
         {{"Dialog.Title.CheckDiskSpace", goOn, false},
          {"Dialog.Title.Warn", retry, false},
          {"Dialog.Title.CheckDiskSpace", retry, true}}},
        {"continue twice", {{"Dialog.Title.CheckDiskSpace", goOn, false}, {"Dialog.Title.Warn", goOn, false}}},
    };
    ReturningPlayer();
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::int64_t freeBytes = 0;
        engine::AtomicFile::SetFreeSpaceHook([&freeBytes](const std::filesystem::path&) { return freeBytes; });
        ASSERT_TRUE(engine::SceneManager::LoadScene(0));
        for (const Step& step : row.steps) {
            ASSERT_TRUE(RunUntil(DialogUp(step.dialog))) << step.dialog;
            EXPECT_EQ(Percent(), "0%") << "the road waits at the disk";
            if (step.roomAfter) {
                freeBytes = static_cast<std::int64_t>(PlayerDB::RequiredDiskSpace);
            }
            Press(step.press);
        }
        EXPECT_TRUE(RunUntil(AtMainMenu));
        engine::AtomicFile::SetFreeSpaceHook(nullptr);
    }
}

TEST_F(IntroTest, AnUpdateDemandedShowsOnlyItsDialogAfterTheMetadata) {
    ReturningPlayer();
    own->Store().SetMetadata("latest_verint", 1'000'000);
    std::vector<std::string> opened;
    const auto previous = engine::Application::SetUrlOpener([&opened](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    ASSERT_TRUE(BootUntil(DialogUp("Dialog.Title.Update")));
    EXPECT_EQ(Percent(), "12%");
    Press(&PopupMenu::buttonPositive);
    EXPECT_FALSE(RunUntil([] { return AtMainMenu() || PopupMenu::Instance() != nullptr; }, 600))
        << "the road ends at the update";
    EXPECT_EQ(Percent(), "12%");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].starts_with("https://")) << opened[0];
    engine::Application::SetUrlOpener(previous);
}

TEST_F(IntroTest, ASuspendedPlayerCopiesTheIdAndQuitsWithTheSaveOnDisk) {
    ReturningPlayer();
    PlayerDB::User().bTime = 1;
    PlayerDB::Flush("test");
    ASSERT_TRUE(BootUntil(DialogUp("Dialog.Title.Suspended")));
    EXPECT_EQ(Percent(), "12%") << "stopped before the migration";
    EXPECT_EQ(PopupMenu::Instance()->Popup()->PositiveButtonText(), "Button.COPYID");
    PlayerDB::Inventory().cash = 777;
    Press(&PopupMenu::buttonPositive);
    ASSERT_TRUE(RunUntil(&engine::Application::QuitRequested, 600));
    EXPECT_EQ(engine::Clipboard::GetText(), PlayerDB::User().GetRemoteID());
    PlayerDB::Inventory().cash = 0;
    PlayerDB::Load("test");
    EXPECT_EQ(PlayerDB::Inventory().cash, 777) << "flushed before the quit";
    EXPECT_FALSE(AtMainMenu());
}

// The stored game-services id is another account's: signing in again with the same account asks again, until quit.
TEST_F(IntroTest, TheWrongUserIsAskedUntilTheyQuit) {
    ReturningPlayer();
    MakeDesktopAccount();
    PlayerDB::User().SetGmsId("someone-else");
    PlayerDB::User().gmsName = "[ff0000]Eve[-]";
    PlayerDB::Flush("test");
    ASSERT_TRUE(BootUntil(DialogUp("Dialog.Title.WrongUser")));
    const std::string message = PopupMenu::Instance()->Popup()->Message();
    EXPECT_NE(message.find("Eve"), std::string::npos) << message;
    EXPECT_EQ(message.find("[ff0000]"), std::string::npos) << "the stored name is shown as text: " << message;
    Press(&PopupMenu::buttonPositive);
    ASSERT_TRUE(RunUntil(DialogUp("Dialog.Title.WrongUser"))) << "the same account again";
    Press(&PopupMenu::buttonNegative);
    EXPECT_TRUE(RunUntil(&engine::Application::QuitRequested, 600));
    EXPECT_FALSE(RunUntil(AtMainMenu, 600));
    EXPECT_EQ(PlayerDB::User().GmsId(), "someone-else");
}

// Two installs on one desktop account, both changed since they last met the cloud: the boot holds at the conflict
// menu, and a download there brings the other install's copy before the road goes on to the main menu.
TEST_F(IntroTest, AConflictHoldsTheBootUntilTheMenuDownloadsTheCloudCopy) {
    using Module::Online::OstrelCloud;
    using Module::Online::ProfileSyncMenu;
    ASSERT_NO_FATAL_FAILURE(RemoteReturningPlayer());

    // The second install takes the cloud copy at its first boot, then changes and syncs it.
    const std::filesystem::path other = engine::DataFolder::Shared().Path().string() + "-other";
    std::filesystem::remove_all(other);
    SwitchInstall(other);
    PlayerDB::Settings().SetPolicyConsent(PolicyConsent::Accepted);
    PlayerDB::Flush("test");
    ASSERT_TRUE(BootUntil(AtMainMenu));
    ASSERT_EQ(PlayerDB::Inventory().cash, 12'345) << "the cloud copy came down";
    PlayerDB::Inventory().cash = 5'000;
    UTCTime::SetTime(1'800'000'100);
    ASSERT_EQ(Settle(OstrelCloud::SyncWithCloud("SyncWithCloud@Intro", true, false)),
              OstrelCloud::CloudResponse::Success);

    // The first install changed its own copy meanwhile and boots again.
    SwitchInstall(other);
    PlayerDB::Inventory().cash = 9'000;
    PlayerDB::User().introSync = 0;
    UTCTime::SetTime(1'800'000'200);
    PlayerDB::Flush("test");
    ASSERT_TRUE(BootUntil([] { return ProfileSyncMenu::Instance() != nullptr; }));
    EXPECT_FALSE(RunUntil(AtMainMenu, 300)) << "held at the menu";
    ASSERT_NE(ProfileSyncMenu::Instance(), nullptr);
    ProfileSyncMenu::Instance()->OnDownloadClick();
    ASSERT_TRUE(RunUntil(DialogUp("Dialog.Title.Download")));
    Press(&PopupMenu::buttonPositive);
    ASSERT_TRUE(RunUntil(AtMainMenu));
    EXPECT_EQ(ProfileSyncMenu::Instance(), nullptr) << "closed in the boot scene";
    EXPECT_EQ(PlayerDB::Inventory().cash, 5'000) << "the other install's copy";
    std::filesystem::remove_all(other);
}

// A remote profile syncs at the boot only when the last sync is more than six hours old.
TEST_F(IntroTest, TheBootSyncsARemoteProfileOnlyPastSixHours) {
    ASSERT_NO_FATAL_FAILURE(RemoteReturningPlayer());
    constexpr std::int64_t ServerTime = 1'800'000'000;
    for (const auto& [hours, syncs] : {std::pair{5, false}, std::pair{7, true}}) {
        const std::int64_t lastSync = ServerTime - hours * 3600;
        PlayerDB::User().introSync = lastSync;
        PlayerDB::Flush("test");
        ASSERT_TRUE(BootUntil(AtMainMenu)) << hours << " h";
        EXPECT_EQ(PlayerDB::User().introSync != lastSync, syncs) << hours << " h since the last sync";
    }
}

// The data folder wiped, the desktop account kept: the next boot brings the cloud copy back.
TEST_F(IntroTest, AWipedDataFolderGetsTheCloudCopyBackAtTheNextBoot) {
    ASSERT_NO_FATAL_FAILURE(RemoteReturningPlayer());
    engine::WriteQueue::Shared().WaitIdle();
    ShutdownGame();
    WipeDataFolder();
    BootGame();
    UseBackend();
    PlayerDB::Settings().SetPolicyConsent(PolicyConsent::Accepted);
    PlayerDB::Flush("test");
    ASSERT_EQ(PlayerDB::Inventory().cash, 0);
    ASSERT_TRUE(BootUntil(AtMainMenu));
    EXPECT_EQ(PlayerDB::Inventory().cash, 12'345);
    EXPECT_EQ(PlayerDB::User().Username(), "Mira");
}

} // namespace

} // namespace online_tests
