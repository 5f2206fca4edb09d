/*
 * Pauses a running race through the game manager and works the pause menu's buttons. The results
 * are read from the journal, the manager's paused flag and the screen's sleep timeout. Resuming
 * goes through a countdown before the race moves again, leaving aborts it, and the settings open
 * on top of the pause menu, which is faded out but kept.
 */
#include "hud/menus/RaceMenuFixture.h"

#include "engine/platform/Screen.h"
#include "engine/platform/SleepTimeout.h"
#include "hud/menus/PauseMenu.h"
#include "hud/menus/SettingsMenu.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using game_manager_test::Phase;
using Module::UI::PauseMenu;

class PauseMenuTest : public race_menu_test::RaceMenuFixture {
protected:
    // A mode flag such as tutorial has to be set before this call, because the menu is already
    // open when it returns.
    void Pause() {
        Enter(Phase::START);
        manager->PauseGame();
        Wait(0.5);
        ASSERT_NE(PauseMenu::Instance(), nullptr);
    }
    bool Journalled(const std::string& entry) const {
        return std::find(journal.entries.begin(), journal.entries.end(), entry) != journal.entries.end();
    }
};

TEST_F(PauseMenuTest, ResumeClosesTheMenuAndTheRaceGoesOnAfterTheCountsThreeStepsOfPointEight) {
    // Starts from a different timeout, so the value read below must have been set by the pause.
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    Pause();
    EXPECT_EQ(engine::Screen::SleepTimeout(), PauseMenu::PausedSleepSeconds);
    EXPECT_TRUE(manager->GamePaused);
    Click(PauseMenu::Instance()->resumeButton.Get());
    ASSERT_TRUE(RunUntil([] { return PauseMenu::Instance() == nullptr; }, 120));
    // The menu is gone but the race still stands: the countdown runs between the two.
    EXPECT_FALSE(Journalled("mode-paused:false@START"));
    const double counting = engine::Time::UnscaledTime();
    ASSERT_TRUE(RunUntil([this] { return Journalled("mode-paused:false@START"); }, 400));
    // Three steps of 0.8 s make 2.4 s, measured from the menu's disappearance, with 0.05 s allowed
    // for whole frames.
    EXPECT_NEAR(engine::Time::UnscaledTime() - counting, 3 * 0.8, 0.05);
    EXPECT_FALSE(manager->GamePaused);
}

TEST_F(PauseMenuTest, ExitAbortsTheRace) {
    Pause();
    Click(PauseMenu::Instance()->exitButton.Get());
    EXPECT_TRUE(Journalled("event:GAME_ABORTED@GAME_ABORTED"));
}

TEST_F(PauseMenuTest, TheTutorialsPauseHasNoExit) {
    mode.tutorial = true;
    Pause();
    const PauseMenu& menu = *PauseMenu::Instance();
    ASSERT_NE(menu.exitButton.Get(), nullptr);
    EXPECT_FALSE(menu.exitButton->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(menu.resumeButton->GetSceneObject().ActiveSelf());
    EXPECT_TRUE(menu.settingsButton->GetSceneObject().ActiveSelf());
}

TEST_F(PauseMenuTest, TheSettingsOpenOverTheFadedPauseMenuAndBackShowsItAgain) {
    Pause();
    // Held as a Ref so the test can ask whether the menu still exists before it uses the plain
    // reference again.
    const engine::Ref<PauseMenu> pause = PauseMenu::Instance();
    PauseMenu& menu = *pause;
    Click(menu.settingsButton.Get());
    Wait(0.3);
    ASSERT_NE(Module::UI::SettingsMenu::Instance(), nullptr);
    ASSERT_TRUE(pause) << "the settings open over the pause menu";
    EXPECT_FLOAT_EQ(menu.Panel->Alpha(), 0.0f);
    Module::UI::SettingsMenu::Instance()->OnBackPressed();
    ASSERT_TRUE(RunUntil([] { return Module::UI::SettingsMenu::Instance() == nullptr; }, 120));
    Wait(PauseMenu::ShowAgainFadeSeconds + 0.1);
    // Comparing addresses shows that the same menu came back and not a new one.
    ASSERT_EQ(PauseMenu::Instance(), &menu);
    EXPECT_FLOAT_EQ(menu.Panel->Alpha(), 1.0f);
    EXPECT_TRUE(menu.IsInteractable());
}

} // namespace
