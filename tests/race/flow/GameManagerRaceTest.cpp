/*
 * Exercises a running race: the updates per frame, the slow motion behind the leave prompt, the
 * connection check, the rule for a race left in the background, pausing, and the fallback from a
 * missing gamepad. StartRace goes through COUNT_DOWN to START, because the countdown is what
 * switches the updates on. The tests then run frames, raise the application's pause or move the
 * UTC clock by hand, and read the outcome from the journal, from the recording mode and HUD, and
 * from the manager's fields.
 */
#include "GameManagerFixture.h"

#include "cars/controller/CarController.h"
#include "cars/tracker/WaypointTracker.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Prefab.h"
#include "engine/device/Application.h"
#include "foundation/input/SteeringControl.h"
#include "race/racers/RacerPlayer.h"
#include "race/racers/RacerRival.h"
#include "race/types/ProgressCar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace game_manager_test {
namespace {

class RaceUpdateTest : public GameManagerFixture {
protected:
    // Matches the whole entry, including the phase after '@', so it also pins the phase in which
    // something happened.
    bool Logged(const std::string& entry) const {
        return std::find(journal.entries.begin(), journal.entries.end(), entry) != journal.entries.end();
    }
    // A running race: the countdown has switched the update pump on.
    void StartRace() {
        // The mode has to be current before the phases change, so that the race's updates have a
        // receiver.
        mode.MakeCurrent();
        Enter(Phase::LEVEL_LOADED);
        manager->ChangeGamePhase(Phase::COUNT_DOWN);
        manager->ChangeGamePhase(Phase::START);
        // Drops the entries of the start, so that tests see just what follows it.
        journal.entries.clear();
    }
};

TEST_F(RaceUpdateTest, TheModeAndTheHudAreUpdatedWithTheFrameDeltaAndSlowlyAtTheirRates) {
    // The HUD is part of the frame's updates while its in-game menu is open.
    hud.ingameMenuOpen = true;
    StartRace();
    RunSeconds(2.0);
    ASSERT_FALSE(mode.updates.empty());
    EXPECT_EQ(mode.updates.size(), hud.hudUpdates.size());
    EXPECT_FLOAT_EQ(mode.updates.front(), FrameTime());
    // The slow updates are rarer, but they are handed the delta of the current frame and not the
    // time gathered since the last one.
    for (const float delta : mode.slowUpdates) {
        EXPECT_FLOAT_EQ(delta, FrameTime());
    }
    for (const float delta : hud.hudSlowUpdates) {
        EXPECT_FLOAT_EQ(delta, FrameTime());
    }
    // 0.14 s and 0.1 s gathered in whole frames: every 9 and every 6 or 7 frames.
    for (std::size_t i = 1; i < mode.slowUpdateTimes.size(); ++i) {
        // At sixty frames a second, 0.14 s is 8.4 frames, so the ninth frame is the first to reach
        // it.
        EXPECT_NEAR(mode.slowUpdateTimes[i] - mode.slowUpdateTimes[i - 1], 9 * FrameTime(), 1e-4);
    }
    for (std::size_t i = 1; i < hud.hudSlowUpdateTimes.size(); ++i) {
        const double gap = hud.hudSlowUpdateTimes[i] - hud.hudSlowUpdateTimes[i - 1];
        // 0.1 s is exactly 6 such frames; rounding in the sum can push the update to the seventh,
        // hence a range and not a single value.
        EXPECT_GE(gap, 0.1 - 1e-4);
        EXPECT_LE(gap, 0.1 + FrameTime());
    }
}

TEST_F(RaceUpdateTest, TheLeavePromptSlowsTimeToATenthOverHalfASecondOfRealTime) {
    StartRace();
    manager->LeaveMatchClick(false);
    EXPECT_TRUE(manager->GamePaused);
    EXPECT_TRUE(Logged("audio-paused:true@START"));
    EXPECT_TRUE(Logged("menu:leave@START"));
    // About a quarter of a second, the middle of the change: time is already slowed but has not
    // reached a tenth.
    RunFrames(15);
    EXPECT_GT(engine::Time::TimeScale(), 0.1f);
    EXPECT_LT(engine::Time::TimeScale(), 1.0f);
    // 35 frames in total, past the half second.
    RunFrames(20);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.1f);
    EXPECT_FLOAT_EQ(engine::Time::FixedDeltaTime(), 0.002f);
    mode.updates.clear();
    // Behind the prompt the race goes on at a tenth of its speed and is not frozen: the mode still
    // gets one update per frame, with a tenth of the delta.
    RunFrames(1);
    ASSERT_EQ(mode.updates.size(), 1u);
    EXPECT_NEAR(mode.updates[0], 0.1f * FrameTime(), 1e-6);
}

TEST_F(RaceUpdateTest, AVersusRaceCanBeLeftOnlyWhileItsRivalStillRaces) {
    Module::Core::RacerRival rival;
    race_test::ProgressCar rivalCar(rival);
    rival.SetIcar(&rivalCar, nullptr);
    mode.vsRival = &rival;
    StartRace();
    // A rival who has finished makes the request do nothing; with the rival back in the Started
    // state the same call opens the prompt.
    rivalCar.state = Module::Cars::RaceState::Finished;
    manager->LeaveMatchClick(false);
    EXPECT_FALSE(manager->GamePaused);
    EXPECT_FALSE(Logged("menu:leave@START"));

    rivalCar.state = Module::Cars::RaceState::Started;
    manager->LeaveMatchClick(false);
    EXPECT_TRUE(manager->GamePaused);
    EXPECT_TRUE(Logged("menu:leave@START"));
    // The rival is a local of this test, so the mode must not keep pointing at it.
    mode.vsRival = nullptr;
}

TEST_F(RaceUpdateTest, CancellingTheLeavePromptBringsTimeBackAndTheCountdownIsReopenedInsteadOfTweened) {
    StartRace();
    manager->LeaveMatchClick(false);
    // 40 frames let the slow motion complete before it is cancelled.
    RunFrames(40);
    manager->CancelLeaveMatch();
    RunFrames(40);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(manager->GamePaused);

    Enter(Phase::COUNT_DOWN);
    engine::Time::SetTimeScale(0.5f);
    manager->CancelLeaveMatch();
    // In the countdown the counter is opened again with 0.2, and the cancel itself does not touch
    // the time scale: it is still 0.5 after 40 frames.
    EXPECT_TRUE(Logged("counter:0.200000@COUNT_DOWN"));
    RunFrames(40);
    EXPECT_FLOAT_EQ(engine::Time::TimeScale(), 0.5f);
}

TEST_F(RaceUpdateTest, AnOnlineRaceChecksTheConnectionEveryThirtySecondsAndOffersToLeaveWhenOffline) {
    mode.online = true;
    online.online = false;
    StartRace();
    // Frames of real time: the prompt slows the game, not the checks.
    const int FramesPerSecond = engine::GameFrame::PerSecond();
    // 29 s bring no check, 31 s the first and 61 s the second. The prompt opened by the first
    // check slows the game to a tenth, so a timer in game time would be far from its second check
    // by then.
    RunFrames(29 * FramesPerSecond);
    EXPECT_EQ(online.silentChecks, 0);
    RunFrames(2 * FramesPerSecond);
    EXPECT_EQ(online.silentChecks, 1);
    EXPECT_TRUE(Logged("menu:leave-auto@START"));
    RunFrames(30 * FramesPerSecond);
    EXPECT_EQ(online.silentChecks, 2);
}

TEST_F(RaceUpdateTest, NoConnectionCheckInTheTutorialOfflineOrWhileTheCounterShows) {
    online.online = false;
    // One reason per round: a mode that needs no network, a tutorial, and a visible counter. Each
    // round lasts 31 s, just past the interval at which a check would come.
    for (const auto& [needsNet, tutorial, counter] :
         {std::tuple{false, false, false}, std::tuple{true, true, false}, std::tuple{true, false, true}}) {
        mode.online = needsNet;
        mode.tutorial = tutorial;
        hud.counterShowing = counter;
        StartRace();
        RunSeconds(31.0);
    }
    EXPECT_EQ(online.silentChecks, 0);
}

// awaySeconds is the time between leaving the application and coming back.
struct BackgroundCase {
    int awaySeconds;
    bool aborted;
};

class BackgroundRuleTest : public RaceUpdateTest, public ::testing::WithParamInterface<BackgroundCase> {};

TEST_P(BackgroundRuleTest, AnOnlineRaceLeftInTheBackgroundTenSecondsOrMoreIsAbandoned) {
    mode.online = true;
    StartRace();
    engine::Application::RaisePause(true);
    // Going to the background stores the moment and opens the leave prompt; the time away is
    // judged on return.
    EXPECT_EQ(manager->pauseTime, UTCTime::Time());
    EXPECT_TRUE(Logged("menu:leave@START"));
    const std::int64_t pausedAt = manager->pauseTime;
    UTCTime::SetTime(pausedAt + GetParam().awaySeconds);
    engine::Application::RaisePause(false);
    EXPECT_EQ(manager->phase == Phase::GAME_ABORTED, GetParam().aborted);
    // Abandoning the race clears the stored time, while a short absence keeps it for a later one.
    EXPECT_EQ(manager->pauseTime, GetParam().aborted ? 0 : pausedAt);
    EXPECT_FALSE(manager->refundFuelInAbort);
}

// Ten seconds already abandon the race: the limit is inclusive.
INSTANTIATE_TEST_SUITE_P(AwayFor, BackgroundRuleTest,
                         ::testing::Values(BackgroundCase{12, true}, BackgroundCase{10, true},
                                           BackgroundCase{5, false}));

// Absences are measured from the first one while the prompt stays open. Away at 0 s, back at 5 s,
// away again and back at 10 s gives 10 s, although the second absence took only 5 s.
TEST_F(RaceUpdateTest, BackgroundingAgainWhileTheLeavePromptIsOpenKeepsTheFirstTime) {
    mode.online = true;
    StartRace();
    engine::Application::RaisePause(true);
    const std::int64_t pausedAt = manager->pauseTime;
    UTCTime::SetTime(pausedAt + 5);
    engine::Application::RaisePause(false);
    journal.entries.clear();

    engine::Application::RaisePause(true);
    EXPECT_EQ(manager->pauseTime, pausedAt);
    EXPECT_FALSE(Logged("menu:leave@START")) << "the prompt is open already";
    UTCTime::SetTime(pausedAt + 10);
    engine::Application::RaisePause(false);
    EXPECT_EQ(manager->phase, Phase::GAME_ABORTED) << "10 s after the first time away";
}

// The leave rules spare a race the player has nearly finished: from 90 % of the route it is finished offline.
struct RouteShareCase {
    // With a route of 100 m, the metres covered are also the percentage.
    float metresOfHundred;
    bool leaveOffered;
};

void PrintTo(const RouteShareCase& routeCase, std::ostream* out) {
    *out << routeCase.metresOfHundred << " m of 100 m";
}

class RouteShareTest : public RaceUpdateTest, public ::testing::WithParamInterface<RouteShareCase> {
protected:
    // An online race whose player car has covered the case's share of a 100 m route.
    void StartOnlineRaceAlongTheRoute() {
        mode.online = true;
        StartRace();
        engine::SceneObject& object = engine::Instantiate(*engine::Prefab::Load("prefab_Car_Template"));
        Module::Cars::CarController& car = *object.GetComponent<Module::Cars::CarController>();
        // Length and distance are set directly, so the share is known without driving: 89.5 of 100
        // m is 89.5 %.
        car.WP_Tracker->PathLength = 100.0f;
        car.WP_Tracker->baseProgressDistance = GetParam().metresOfHundred;
        // The leave rules read the progress from the current player's car, so this one has to take
        // that place.
        Module::Core::RacerPlayer::Current().controller = &car;
    }
};

TEST_P(RouteShareTest, ALostConnectionOffersToLeaveOnlyBelowNinetyPercent) {
    online.online = false;
    StartOnlineRaceAlongTheRoute();
    RunFrames(31 * engine::GameFrame::PerSecond());
    // The check itself runs at any share of the route; from 90 % on, just the prompt is withheld.
    EXPECT_EQ(online.silentChecks, 1);
    EXPECT_EQ(Logged("menu:leave-auto@START"), GetParam().leaveOffered);
}

TEST_P(RouteShareTest, TheBackgroundRuleLeavesAndAbandonsOnlyBelowNinetyPercent) {
    StartOnlineRaceAlongTheRoute();
    engine::Application::RaisePause(true);
    EXPECT_EQ(Logged("menu:leave@START"), GetParam().leaveOffered);
    // Near the end no time is stored either, so the 12 s away, though over the limit of 10 s, do
    // not abandon the race.
    EXPECT_EQ(manager->pauseTime != 0, GetParam().leaveOffered);
    UTCTime::SetTime(UTCTime::Time() + 12);
    engine::Application::RaisePause(false);
    EXPECT_EQ(manager->phase == Phase::GAME_ABORTED, GetParam().leaveOffered);
}

// 89.5 and 90 enclose the limit; exactly 90 % counts as nearly finished.
INSTANTIATE_TEST_SUITE_P(AlongTheRoute, RouteShareTest,
                         ::testing::Values(RouteShareCase{50.0f, true}, RouteShareCase{89.5f, true},
                                           RouteShareCase{90.0f, false}, RouteShareCase{95.0f, false}));

TEST_F(RaceUpdateTest, BackgroundingAnOfflineRacePausesItOnlyOnceItHasStarted) {
    mode.MakeCurrent();
    Enter(Phase::LEVEL_LOADED);
    manager->ChangeGamePhase(Phase::COUNT_DOWN);
    engine::Application::RaisePause(true);
    engine::Application::RaisePause(false);
    // During the countdown, going to the background opens no pause menu.
    EXPECT_FALSE(Logged("menu:pause@COUNT_DOWN"));
    manager->ChangeGamePhase(Phase::START);
    engine::Application::RaisePause(true);
    EXPECT_TRUE(Logged("menu:pause@START"));
    EXPECT_TRUE(manager->Paused());
}

TEST_F(RaceUpdateTest, ResumingKeepsTheRaceFrozenUntilTheCounterEnds) {
    StartRace();
    // The vector records the pause events, and its address serves as the listener's key.
    std::vector<bool> pauses;
    GameManager::OnGamePaused.Add(&pauses, [&](bool paused) { pauses.push_back(paused); });
    manager->PauseGame();
    EXPECT_TRUE(manager->Paused());
    EXPECT_EQ(pauses, (std::vector<bool>{true}));
    manager->ResumeGame();
    // GamePaused drops as soon as the player resumes, while Paused() stays true until the counter
    // ends; it is the latter that holds the updates back.
    EXPECT_FALSE(manager->GamePaused);
    EXPECT_TRUE(manager->Paused());
    mode.updates.clear();
    RunFrames(5);
    EXPECT_TRUE(mode.updates.empty());
    // The manager hands the HUD a callback for the counter's end. The test calls it itself, since
    // no real counter runs here.
    ASSERT_TRUE(hud.counted);
    hud.counted();
    EXPECT_FALSE(manager->Paused());
    // Listeners hear of the resume when the counter ends, not when it is asked for.
    EXPECT_EQ(pauses, (std::vector<bool>{true, false}));
    EXPECT_TRUE(Logged("mode-paused:false@START"));
}

TEST_F(RaceUpdateTest, AGamepadSchemeWithoutAGamepadFallsBackToButtons) {
    for (const bool autoThrottle : {true, false}) {
        PlayerSettingsData& settings = PlayerDB::Settings();
        settings.control = ControlScheme::Gamepad;
        settings.steeringControl = SteeringControl::Gamepad;
        settings.autoThrottle = autoThrottle;
        // Counts the events and is the listener's key. It lives for one round, so the listener is
        // removed below before the variable goes out of scope.
        int changes = 0;
        PlayerDB::OnControlSchemeChanged.Add(&changes, [&] { ++changes; });
        hud.ingameMenuOpen = true;
        StartRace();
        RunFrames(1);
        // The fallback keeps the player's choice of throttle: automatic leads to ButtonsAuto,
        // manual to ButtonsManual.
        EXPECT_EQ(settings.control, autoThrottle ? ControlScheme::ButtonsAuto : ControlScheme::ButtonsManual);
        EXPECT_EQ(settings.steeringControl, SteeringControl::Buttons);
        // One event, although both the control scheme and the steering have changed.
        EXPECT_EQ(changes, 1);
        PlayerDB::OnControlSchemeChanged.Remove(&changes);
    }
}

// The HUD's in-game menu is left closed here, and without it the gamepad check does not run.
TEST_F(RaceUpdateTest, WithoutTheHudTheGamepadSchemeStays) {
    PlayerDB::Settings().control = ControlScheme::Gamepad;
    StartRace();
    RunFrames(3);
    EXPECT_EQ(PlayerDB::Settings().control, ControlScheme::Gamepad);
}

} // namespace
} // namespace game_manager_test
