#include "../net/OwnBackend.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/SceneManager.h"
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
#include "race/flow/GameManager.h"
#include "support/LocalUdpResponder.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace online_tests {

namespace {

using Module::Core::GameManager;
using Module::Core::Phase;
using Module::Online::DesktopAccountFile;
using Module::Online::Intro;
using Module::Online::MainMenu;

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
    // Boots from the boot scene until the predicate holds; false when it never did.
    static bool BootUntil(const std::function<bool()>& done, int maxFrames = 20'000) {
        if (!engine::SceneManager::LoadScene(0)) {
            return false;
        }
        for (int frame = 0; frame < maxFrames; ++frame) {
            if (done()) {
                return true;
            }
            engine::Worker::WaitIdle();
            engine::GameFrame::Run();
        }
        return done();
    }
    static bool AtMainMenu() {
        const GameManager* manager = GameManager::Self();
        return manager && manager->phase == Phase::MAIN_MENU && MainMenu::Instance() != nullptr;
    }

    testing_support::TempFolder accountFolder;
    testing_support::ScopedEnvironment environment;
    testing_support::LocalUdpResponder silentTimeServer{[](const engine::Bytes&) { return std::nullopt; }};
    std::unique_ptr<OwnBackend> own;
};

TEST_F(IntroTest, AReturningPlayerSignedInWithTheDesktopAccountBootsToTheMainMenu) {
    ReturningPlayer();
    // The desktop account, made once by a manual sign-in; this boot signs in silently.
    auto made = Module::Online::GameServicesManager::Instance().SignInAsync(true);
    for (int frame = 0; frame < 1'000 && !made.IsCompleted(); ++frame) {
        engine::Worker::WaitIdle();
        engine::GameFrame::Run();
    }
    ASSERT_EQ(made.Result(), Module::Online::SignInStatus::Success);
    const std::string gsId = Module::Online::GameServicesManager::Instance().GetUserId();
    Module::Online::GameServicesManager::Release();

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

} // namespace

} // namespace online_tests
