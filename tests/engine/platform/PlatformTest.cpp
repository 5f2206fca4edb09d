/*
 * Drives the platform layer through a back end that has no real window and checks what reaches the
 * rest of the engine. Changes made on the back end wait until a frame runs, which then updates the
 * screen values and calls the application's handlers. Settings travel the other way, from the
 * static engine calls to the back end, with no frame in between.
 */
#include "engine/platform/Platform.h"
#include "engine/device/Application.h"
#include "engine/platform/NullPlatform.h"
#include "engine/platform/Screen.h"
#include "engine/platform/SleepTimeout.h"
#include "support/EngineTest.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using engine::Application;
using engine::Platform;
using engine::Screen;

class PlatformTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Platform::SetBackend(window);
    }

    std::shared_ptr<engine::NullPlatform> window = std::make_shared<engine::NullPlatform>();
};

TEST_F(PlatformTest, TheScreenTakesTheDrawableSizeFromThePlatformFromTheNextFrame) {
    testing_support::LogCapture log;
    RunFrames(1);
    EXPECT_EQ(Screen::Width(), 1920);
    EXPECT_EQ(Screen::Height(), 1080);
    window->SetDrawableSize(800, 600);
    // A zero width is refused with the one error counted below, so the 800 by 600 set just before
    // still stands when the next frame reads the size.
    window->SetDrawableSize(0, 600);
    window->SetPixelScale(2.0f);
    EXPECT_EQ(Screen::Width(), 1920);
    RunFrames(1);
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
    EXPECT_EQ(Screen::PixelScale(), 2.0f);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(PlatformTest, FocusPauseAndQuitReachTheApplicationsHandlersOnce) {
    std::vector<bool> pauses;
    std::vector<bool> focus;
    int quits = 0;
    Application::AddPauseHandler([&](bool paused) { pauses.push_back(paused); });
    Application::AddFocusHandler([&](bool focused) { focus.push_back(focused); });
    Application::AddQuitHandler([&] { ++quits; });

    window->SetPaused(true);
    window->SetFocused(false);
    // Two frames with the pause held: the second must not report it again, so the list below gets
    // one true. The quit request is held over two frames for the same reason.
    RunFrames(2);
    window->SetPaused(false);
    RunFrames(1);
    window->RequestQuit();
    RunFrames(2);

    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_EQ(focus, (std::vector<bool>{false}));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(Application::QuitRequested());
}

TEST_F(PlatformTest, SettingsReachTheBackEndAndAnyLaterOne) {
    EXPECT_EQ(Screen::SleepTimeout(), engine::SleepTimeout::SystemSetting);
    Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    Platform::SetVSync(false);
    EXPECT_EQ(window->SleepTimeout(), engine::SleepTimeout::NeverSleep);
    EXPECT_FALSE(window->VSync());

    auto later = std::make_shared<engine::NullPlatform>();
    // The new back end is handed the earlier settings on being set, before any frame runs.
    Platform::SetBackend(later);
    EXPECT_EQ(later->SleepTimeout(), engine::SleepTimeout::NeverSleep);
    EXPECT_FALSE(later->VSync());
}

} // namespace
