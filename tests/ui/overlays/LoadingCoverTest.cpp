/*
 * Tests the full-screen loading cover: reuse of the one cover, its fade, its auto-hide timers and
 * the awaitable ways to show it. Requests go through static functions and act on a single current
 * cover, so a second request changes the text and indicator of the first one's cover. The fade
 * follows game time, while auto-hide and the wait of ShowAsync also run when the game is paused.
 */
#include "ui/overlays/LoadingCover.h"

#include "engine/core/SceneObject.h"
#include "engine/tasks/Task.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIPanel.h"
#include "ui/overlays/CarUiService.h"
#include "ui/overlays/OverlayFixture.h"
#include "ui/widgets/UIOstrelLabel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using Module::UI::LoadingCover;

class LoadingCoverTest : public overlay_testing::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // The cover finds its parts in this template: a panel for the fade, an indicator to switch
        // on and off, and a label for the message.
        AddTemplate("TestLoadingCover",
                    Node("Cover", engine::Json::array({{{"type", "UIPanel"}}, {{"type", "LoadingCover"}}}),
                         engine::Json::array({Sprite("Indicator"), Label("Message")})));
        InstallMenus({}, {{"LoadingCoverPrefab", "TestLoadingCover"}});
        EnterMenuScene();
    }
    void TearDown() override {
        LoadingCover::Hide();
        // The frame after Hide lets the removal finish while the engine is still running.
        Step();
        OverlayTest::TearDown();
    }

    // These three helpers dereference current(), so they need a cover to be up.
    static bool IndicatorShown() { return LoadingCover::current()->loadingIndicator->ActiveSelf(); }
    static std::string Message() { return LoadingCover::current()->message->Text(); }
    static float Alpha() { return LoadingCover::current()->panel->Alpha(); }
};

TEST_F(LoadingCoverTest, ASecondRequestReusesTheCoverAndOnlyChangesItsContent) {
    LoadingCover::Show("Button.OK");
    LoadingCover* cover = LoadingCover::current();
    ASSERT_NE(cover, nullptr);
    EXPECT_TRUE(IndicatorShown());
    // The argument is a text key: "Button.OK" is shown as "OK".
    EXPECT_EQ(Message(), "OK");

    LoadingCover::ShowOnlyText("Button.RETRY");
    EXPECT_EQ(LoadingCover::current(), cover);
    EXPECT_FALSE(IndicatorShown());
    EXPECT_EQ(Message(), "RETRY");
}

// The fade runs on game time, unlike the cover's timers.
TEST_F(LoadingCoverTest, TheCoverFadesInOnceAndDoesNotFlickerWhenItsTextChanges) {
    engine::Time::SetTimeScale(1.0f);
    LoadingCover::Show("Button.OK");
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    StepSeconds(0.2f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    LoadingCover::Show("Button.RETRY");
    Step();
    // A fade started anew would be near 0 after one frame, so 1 shows that the second Show left it
    // alone.
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(LoadingCoverTest, TheCarsCoverComesUpBeforeTheirWaitGoesOnAndTheirHideRemovesIt) {
    Module::UI::CarUiService cars;
    bool up = false;
    auto show = [&cars, &up]() -> engine::Task<void> {
        co_await cars.ShowLoadingCover("Button.OK", 0.0f);
        up = true;
    };
    show().Forget();
    // The cover exists as soon as the call is made; it is the caller's continuation that waits.
    ASSERT_NE(LoadingCover::current(), nullptr);
    EXPECT_EQ(Message(), "OK");
    EXPECT_FALSE(up);
    StepSeconds(0.2f);
    EXPECT_TRUE(up);

    cars.HideLoadingCover();
    Step();
    EXPECT_EQ(LoadingCover::current(), nullptr);
}

TEST_F(LoadingCoverTest, CoverIsOpaqueAtOnceWithNoText) {
    LoadingCover::Show("Button.OK");
    LoadingCover::Cover();
    // Read without stepping a frame, so the opacity is set directly and not through the fade.
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    EXPECT_EQ(Message(), "");
}

TEST_F(LoadingCoverTest, ShowHidesItselfAfterItsTimeWithTheAutoHideId) {
    LoadingCover::Show("Button.OK", 3.0f);
    EXPECT_TRUE(engine::Tweens::IsTweening(LoadingCover::AutoHideTweenId));
    // 2.9 s is just short of the 3 s asked for, and the 0.2 s that follow pass it.
    StepSeconds(2.9f);
    EXPECT_NE(LoadingCover::current(), nullptr);
    StepSeconds(0.2f);
    EXPECT_EQ(LoadingCover::current(), nullptr);
}

// Show and ShowOnlyText differ in their timers: a new Show replaces the pending hide of an earlier
// Show but not that of ShowOnlyText, whereas Hide cancels both.
TEST_F(LoadingCoverTest, PendingAutoHidesAgainstLaterRequests) {
    struct Case {
        const char* name;
        std::function<void()> first;
        std::function<void()> between;
        // True when the pending hide was replaced or cancelled, so the cover of the later Show is
        // still up.
        bool coverLeftAfterTheFirstTime;
    };
    const std::vector<Case> cases = {
        {"a later Show replaces Show's auto-hide", [] { LoadingCover::Show("Button.OK", 1.0f); }, [] {}, true},
        {"ShowOnlyText's auto-hide outlives a later Show", [] { LoadingCover::ShowOnlyText("Button.OK", 1.0f); }, [] {},
         false},
        {"Hide cancels Show's auto-hide", [] { LoadingCover::Show("Button.OK", 1.0f); }, [] { LoadingCover::Hide(); },
         true},
        {"Hide cancels ShowOnlyText's auto-hide", [] { LoadingCover::ShowOnlyText("Button.OK", 1.0f); },
         [] { LoadingCover::Hide(); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.first();
        StepSeconds(0.5f);
        c.between();
        Step();
        LoadingCover::Show("Button.RETRY");
        // The first request's time ran out at 1.0 s; this wait ends at about 1.5 s, so a hide
        // still pending would have struck the new cover.
        StepSeconds(1.0f);
        EXPECT_EQ(LoadingCover::current() != nullptr, c.coverLeftAfterTheFirstTime);
        LoadingCover::Hide();
        Step();
    }
}

TEST_F(LoadingCoverTest, ShowAsyncResumes160MillisecondsLaterEvenWhileTheGameIsPaused) {
    bool done = false;
    auto show = [&done]() -> engine::Task<void> {
        co_await LoadingCover::ShowAsync("Button.OK");
        done = true;
    };
    show().Forget();
    EXPECT_NE(LoadingCover::current(), nullptr);
    // 0.15 s is short of the 160 ms, and 0.03 s more brings the total to 0.18 s.
    StepSeconds(0.15f);
    EXPECT_FALSE(done);
    StepSeconds(0.03f);
    EXPECT_TRUE(done);
}

} // namespace
