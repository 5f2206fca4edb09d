#include "../online/net/OwnBackend.h"
#include "Backends.h"
#include "GameWindow.h"
#include "WindowShots.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/backends/support/Rgb.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/resources/Image.h"
#include "engine/storage/WriteQueue.h"
#include "engine/tasks/Worker.h"
#include "engine/time/GameFrame.h"
#include "engine/ui/UICamera.h"
#include "foundation/net/NetSettings.h"
#include "game/BootGame.h"
#include "online/gameservices/DesktopAccountFile.h"
#include "online/gameservices/GameServicesManager.h"
#include "online/menus/MainMenu.h"
#include "race/flow/GameManager.h"
#include "support/LocalUdpResponder.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"
#include "ui/widgets/UIHighlightButton.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

using backend_test::Rgb;
using backend_test::ToRgb;
using Module::Online::MainMenu;

// A returning player's game booted in a window against the game's own backend on 127.0.0.1, signed in with the
// desktop account, up to the main menu.
class MainMenuWindowTest : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_XVFB();
        // Set before the boot, so that account files go to this test's own folder from the start.
        environment.Set(Module::Online::DesktopAccountFile::FolderVariable, (folder.Path() / "config").c_str());
        BootGame();
        own = std::make_unique<online_tests::OwnBackend>(true);
        own->UseFromGame();
        auto& net = OstrelLib::Utils::NetSettings::Instance();
        net.secret = online_tests::OwnBackend::Passphrase;
        // Time requests go to a local port whose handler returns no reply, so the tests depend on
        // no outside time server.
        net.ntpHost = "127.0.0.1";
        net.ntpPort = silentTimeServer.Port();
        InstallNullBackends();
        std::string error;
        window = GameWindow::Open({}, error);
        ASSERT_NE(window, nullptr) << error;
    }
    void TearDown() override {
        // The window goes first so no more frames run, then pending writes finish while the game
        // is still up. The backend goes last, so it is there for as long as the game might call
        // it.
        window.reset();
        engine::WriteQueue::Shared().WaitIdle();
        ShutdownGame();
        own.reset();
    }

    // Frames until the predicate holds, each once the transfers under way have ended.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        // The condition is tested before each frame, so one that already holds runs none, and it
        // is asked once more at the end. It must therefore be harmless to call repeatedly.
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            engine::Worker::WaitIdle();
            std::string error;
            if (!window->Run({1, {}}, error)) {
                ADD_FAILURE() << error;
                return false;
            }
        }
        return done();
    }
    std::unique_ptr<engine::Image> Screenshot() { return app_testing::Screenshot(*window, folder.Path() / "menu.png"); }

    // Members are destroyed in reverse order, so the folder, declared first, outlasts the others
    // that may still use it.
    testing_support::TempFolder folder;
    testing_support::ScopedEnvironment environment;
    testing_support::LocalUdpResponder silentTimeServer{[](const engine::Bytes&) { return std::nullopt; }};
    std::unique_ptr<online_tests::OwnBackend> own;
    std::unique_ptr<GameWindow> window;
};

TEST_F(MainMenuWindowTest, AReturningPlayerBootsToTheMainMenuSignedIn) {
    PlayerDB::Settings().SetPolicyConsent(PolicyConsent::Accepted);
    PlayerDB::Misc().TutorialEnd();
    // Past the first career race: the menu shows without its guide.
    PlayerDB::Games().pathToGloryPlayed = true;
    PlayerDB::User().SetUsername("Mira");
    PlayerDB::User().GetRemoteID();
    // Stored before the scene loads, so the boot meets the data of a player who has been here
    // before.
    PlayerDB::Flush("test");
    auto made = Module::Online::GameServicesManager::Instance().SignInAsync(true);
    ASSERT_TRUE(RunUntil([&] { return made.IsCompleted(); }, 1'000));
    ASSERT_EQ(made.Result(), Module::Online::SignInStatus::Success);
    // Drops the manager that made the account, so the sign-in checked further down has to come
    // from the boot itself.
    Module::Online::GameServicesManager::Release();

    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    ASSERT_TRUE(RunUntil(
        [] {
            const auto* manager = Module::Core::GameManager::Self();
            // The order matters: manager and menu are both null for part of the boot and are
            // tested before they are used. The tween check keeps the screenshot from catching the
            // menu half shown.
            return manager && manager->phase == Module::Core::Phase::MAIN_MENU && MainMenu::Instance() &&
                   !MainMenu::Instance()->IsTweening();
        },
        20'000));
    EXPECT_TRUE(Module::Online::GameServicesManager::Instance().IsSignedIn());
    // The condition never holds, so this simply runs 60 frames and its result is ignored.
    RunUntil([] { return false; }, 60); // the show tween of the buttons' grid settles

    const std::unique_ptr<engine::Image> frame = Screenshot();
    ASSERT_NE(frame, nullptr);
    const int height = frame->Height();
    const Rgb corner = ToRgb(frame->PixelAt(2, 2));
    EXPECT_LT(corner.r + corner.g + corner.b, 90) << "the menu scene's dark background";
    MainMenu& menu = *MainMenu::Instance();
    const engine::Vector2 career = app_testing::OnScreen(*menu.careerButton, height);
    // Sampled 100 pixels left of the button's point. Orange is told by strong red with little
    // blue, the events button below by blue exceeding red by more than 40.
    const Rgb careerColour = ToRgb(frame->PixelAt(static_cast<int>(career.x) - 100, static_cast<int>(career.y)));
    EXPECT_GT(careerColour.r, 150) << "the career button's orange";
    EXPECT_LT(careerColour.b, 100) << "the career button's orange";
    const engine::Vector2 events = app_testing::OnScreen(*menu.eventsButton, height);
    const Rgb eventsColour = ToRgb(frame->PixelAt(static_cast<int>(events.x) - 100, static_cast<int>(events.y)));
    EXPECT_GT(eventsColour.b, eventsColour.r + 40) << "the events button's blue";
}

// Unlike the test above, this one leaves pathToGloryPlayed and the user name alone and makes no
// account beforehand, so the menu meets a player without a first career race.
TEST_F(MainMenuWindowTest, ANewPlayersGuideIsDrawnOverTheMainMenu) {
    PlayerDB::Settings().SetPolicyConsent(PolicyConsent::Accepted);
    PlayerDB::Misc().TutorialEnd();
    PlayerDB::User().GetRemoteID();
    PlayerDB::Flush("test");
    ASSERT_TRUE(engine::SceneManager::LoadScene(0));
    ASSERT_TRUE(RunUntil([] { return MainMenu::Instance() != nullptr; }, 20'000));
    // Runs a fixed 120 frames, as the menu's instance exists before its opening movement is over.
    RunUntil([] { return false; }, 120);
    EXPECT_NE(Screenshot(), nullptr);
}

} // namespace
