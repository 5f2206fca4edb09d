/*
 * Checks the prompt shown when a race is about to be left, either because the player asked or
 * because the connection was lost. Tests open it through the game manager, as the game does, and
 * read its text, its lifetime and the journal's abort entries. The prompt counts down; then it
 * returns to the race, or, if it opened by itself and the connection is still gone, checks the
 * connection before it aborts. Further tests leave during a check, after the finish, by the back
 * key and in the tutorial.
 */
#include "hud/menus/RaceMenuFixture.h"

#include "engine/tasks/Awaiters.h"
#include "hud/menus/LeaveMatchMenu.h"
#include "ui/localization/Strings.h"
#include "ui/services/OnlineServices.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UITimerCountDown.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using game_manager_test::Phase;
using Module::UI::LeaveMatchMenu;

// A silent check that answers only when the test lets it.
class HeldSilentCheck : public UiOnlineServices {
public:
    engine::Task<bool> CheckStatusSilent(bool) override {
        ++checks;
        // The answer is read after the release, so a test can still choose it while the check is
        // pending.
        co_await engine::WaitUntil([this] { return released; });
        co_return online;
    }
    int checks = 0;
    bool released = false;
    bool online = false;
};

class LeaveMatchMenuTest : public race_menu_test::RaceMenuFixture {
protected:
    // The mode and the online state have to be set before this call. A failed assertion here ends
    // only this helper, not the test that called it.
    void Open(bool autoLeave) {
        Enter(Phase::START);
        manager->LeaveMatchClick(autoLeave);
        Wait(0.1);
        ASSERT_NE(LeaveMatchMenu::Instance(), nullptr);
    }
    static std::string Info() {
        const LeaveMatchMenu* menu = LeaveMatchMenu::Instance();
        // Without a menu or label the text is empty, so a comparison fails instead of reading
        // through null.
        return menu && menu->info ? menu->info->Text() : std::string();
    }
    int Count(const std::string& entry) const {
        // Compares whole entries, and an entry carries the phase after the @ sign, so an abort
        // journalled in another phase does not count.
        return static_cast<int>(std::count(journal.entries.begin(), journal.entries.end(), entry));
    }
    bool Aborted() const { return Count("event:GAME_ABORTED@GAME_ABORTED") > 0; }
};

struct CountCase {
    const char* name;
    bool autoLeave;
    bool online;
    const char* text;
    double countSeconds;
};

class LeaveCountTest : public LeaveMatchMenuTest, public testing::WithParamInterface<CountCase> {};

TEST_P(LeaveCountTest, TheCountEndsBackInTheRaceWhenAskedOrWhileOnline) {
    const CountCase& c = GetParam();
    online.online = c.online;
    Open(c.autoLeave);
    EXPECT_EQ(Info(), Strings::Localize(c.text));
    // Open has already used 0.1 s, so a count of 3 s is looked at after 2.6 s and again after 3.6
    // s.
    Wait(c.countSeconds - 0.5);
    EXPECT_NE(LeaveMatchMenu::Instance(), nullptr) << "still counting";
    Wait(1.0);
    EXPECT_EQ(LeaveMatchMenu::Instance(), nullptr);
    EXPECT_FALSE(manager->GamePaused) << "the game manager took the race back";
    EXPECT_FALSE(Aborted());
    EXPECT_EQ(online.silentChecks, 0) << "no check when the answer is known";
}

// The player who asked is offline and still returns to the race after 3 s: for a prompt that was
// asked for, the connection does not matter.
INSTANTIATE_TEST_SUITE_P(Prompts, LeaveCountTest,
                         testing::Values(CountCase{"PlayerAsked", false, false, "Ingame.VSResume", 3.0},
                                         CountCase{"ConnectionBack", true, true, "Ingame.ConnectionLost", 5.0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LeaveMatchMenuTest, TwoFailedChecksSayTheRaceIsLeftAndLeaveItOneAndAHalfSecondsLater) {
    online.online = false;
    Open(true);
    const std::string failed = Strings::Localize("Ingame.ConnectionLost2");
    // Returns on the frame where the text appears, so the waits below are measured from that
    // moment.
    ASSERT_TRUE(WaitUntil([&failed] { return Info() == failed; }, 6.0));
    EXPECT_EQ(online.silentChecks, 2);
    // A key that came back untranslated would contain no such word, so this also proves that the
    // text exists.
    EXPECT_NE(failed.find("Leaving"), std::string::npos);
    // The race is left 1.5 s after the text: not yet at 1.3 s, done by 1.7 s.
    Wait(1.3);
    EXPECT_FALSE(Aborted());
    Wait(0.4);
    EXPECT_TRUE(Aborted());
    EXPECT_EQ(LeaveMatchMenu::Instance(), nullptr);
}

TEST_F(LeaveMatchMenuTest, LeavingDuringTheCheckLeavesOnceAndTheChecksAnswerChangesNothing) {
    HeldSilentCheck held;
    // Declared after held, so it is destroyed first and the service slot does not outlast the
    // object it refers to.
    testing_support::ScopedService<UiOnlineServices> heldSlot{held};
    online.online = false;
    Open(true);
    ASSERT_TRUE(WaitUntil([&held] { return held.checks == 1; }, 6.0));
    EXPECT_EQ(Info(), Strings::Localize("Ingame.Connecting"));
    LeaveMatchMenu::Instance()->OnLeaveClick();
    EXPECT_TRUE(Aborted());
    // The connection now answers as restored, but the race is already left: no second check and no
    // second abort may follow.
    held.online = true;
    held.released = true;
    Wait(2.0);
    EXPECT_EQ(held.checks, 1);
    EXPECT_EQ(Count("event:GAME_ABORTED@GAME_ABORTED"), 1);
}

TEST_F(LeaveMatchMenuTest, AfterTheFinishLeavingClosesThePromptWithoutAborting) {
    Open(false);
    // The race finishes while the prompt is open, so there is nothing left to abort.
    Enter(Phase::FINISH);
    LeaveMatchMenu::Instance()->OnLeaveClick();
    Wait(0.1);
    EXPECT_EQ(LeaveMatchMenu::Instance(), nullptr);
    EXPECT_EQ(manager->phase, Phase::FINISH);
    EXPECT_FALSE(Aborted());
}

TEST_F(LeaveMatchMenuTest, BackIsIgnoredOnAPromptThatOpenedByItselfAndGoesBackOnAnAskedOne) {
    Open(true);
    LeaveMatchMenu::Instance()->OnBackPressed();
    Wait(0.1);
    EXPECT_NE(LeaveMatchMenu::Instance(), nullptr);
    // Removes the first prompt, so the next Open is tested on one the player asked for.
    LeaveMatchMenu::Close(false);
    Wait(0.1);
    Open(false);
    LeaveMatchMenu::Instance()->OnBackPressed();
    Wait(0.1);
    EXPECT_EQ(LeaveMatchMenu::Instance(), nullptr);
    EXPECT_FALSE(manager->GamePaused);
}

TEST_F(LeaveMatchMenuTest, TheTutorialsPromptHasNeitherTextNorCount) {
    mode.tutorial = true;
    Open(false);
    EXPECT_EQ(Info(), "");
    EXPECT_FALSE(LeaveMatchMenu::Instance()->timer->TimerRunning());
    // Longer than the 3 s after which an ordinary asked prompt would have closed.
    Wait(4.0);
    EXPECT_NE(LeaveMatchMenu::Instance(), nullptr);
}

} // namespace
