#pragma once

#include "Backends.h"
#include "GameWindow.h"
#include "WindowShots.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/backends/support/XvfbDisplay.h"
#include "engine/core/SceneManager.h"
#include "engine/resources/Image.h"
#include "foundation/net/NetSettings.h"
#include "game/BootGame.h"
#include "race/flow/GameManager.h"
#include "support/LocalBackend.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>

namespace app_testing {

// The game as the executable runs it in a window, straight in the menu scene as the boot road ends it for a player
// past the tutorial, with the game's backend on this machine.
class MenuSceneWindowTest : public testing::Test {
protected:
    void SetUp() override {
        REQUIRE_XVFB();
        BootGame();
        // The menu music off, so what the tests hear is the UI's own sound.
        PlayerDB::Settings().music = false;
        // The tests' stand-in answers the connection check.
        backendStandIn.On("GET", "/connection_check.html", [](const auto&) {
            return testing_support::BackendAnswer{200, "ok"};
        });
        auto& net = OstrelLib::Utils::NetSettings::Instance();
        net.backendUrl = backendStandIn.BaseUrl();
        net.allowLoopbackHttp = true;
        InstallNullBackends();
        std::string error;
        window = GameWindow::Open({}, error);
        ASSERT_NE(window, nullptr) << error;
        opened = std::chrono::steady_clock::now();
        PlayerDB::Misc().TutorialEnd();
        PlayerDB::User().GetRemoteID();
        Module::Core::GameManager::Init();
        ASSERT_TRUE(engine::SceneManager::LoadScene(Module::Core::GameManager::MenuSceneIndex));
        RunFrames(1);
        ASSERT_NE(Module::Core::GameManager::Self(), nullptr);
        Module::Core::GameManager::Self()->Initialize();
        RunFrames(30);
        ASSERT_TRUE(Module::Core::GameManager::InMainMenuScene());
    }
    void TearDown() override {
        window.reset();
        ShutdownGame();
    }

    void RunFrames(int frames) {
        std::string error;
        ASSERT_TRUE(window->Run({frames, {}}, error)) << error;
    }
    std::unique_ptr<engine::Image> Screenshot() {
        return app_testing::Screenshot(*window, folder.Path() / "frame.png");
    }
    static engine::Vector2 OnScreen(const engine::Component& widget, int screenHeight) {
        return app_testing::OnScreen(widget, screenHeight);
    }

    testing_support::TempFolder folder;
    testing_support::LocalBackend backendStandIn;
    std::unique_ptr<GameWindow> window;
    // When the window, and with it the sound output, opened.
    std::chrono::steady_clock::time_point opened;
};

} // namespace app_testing
