/*
 * Checks how a time trial turns the player's best lap into stars, experience and a result, and how
 * completed laps end the race. The target score, in milliseconds, sets three star thresholds in
 * seconds, and OnFinish holds the best lap against them. Laps are driven by hand: a test writes
 * the player's lap count, raises the lap event and reads the manager's phase.
 */
#include "race/types/TimeTrial.h"
#include "RaceTypeFixture.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/SceneObject.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerRival.h"

#include <gtest/gtest.h>

#include <cstdint>

using Module::Core::GameManager;
using Module::Core::Phase;
using Module::Core::RaceResult;
using Module::Core::RacerPlayer;
using Module::Core::TimeTrial;

namespace {

class TimeTrialTest : public race_test::RaceTypeFixture {
protected:
    void SetUp() override {
        RaceTypeFixture::SetUp();
        Race(type);
    }
    TimeTrial type;
};

TEST_F(TimeTrialTest, TheBestLapEarnsStarsAndAShareOfTheThreeStarExperience) {
    struct Case {
        float bestLap;
        RaceResult result;
        std::uint8_t stars;
        int xpOf500;
        int xpOf250;
    };
    type.SetTargetScore(62500);
    // 62500 ms become 62.5 s for three stars, and each star fewer allows one second more.
    EXPECT_FLOAT_EQ(type.score3Stars, 62.5f);
    EXPECT_FLOAT_EQ(type.score2Stars, 63.5f);
    EXPECT_FLOAT_EQ(type.score1Star, 64.5f);
    // A lap exactly on a threshold still earns its stars, as 62.5 and 64.5 show. Three stars give
    // the full experience, and each star fewer takes off a fifth of it: 500, 400, 300, 200. Only
    // three stars count as a win.
    for (const Case& c : {Case{62.5f, RaceResult::Win, 3, 500, 250}, Case{63.0f, RaceResult::Lost, 2, 400, 200},
                          Case{64.5f, RaceResult::Lost, 1, 300, 150}, Case{70.0f, RaceResult::Lost, 0, 200, 100}}) {
        RacerPlayer::Current().bestLapTime = c.bestLap;
        for (auto [fullXP, xp] : {std::pair{500, c.xpOf500}, std::pair{250, c.xpOf250}}) {
            DefaultSettings::Instance().timeTrial3StarXP = fullXP;
            type.OnFinish();
            EXPECT_EQ(type.raceResult, c.result) << c.bestLap;
            EXPECT_EQ(type.stars, c.stars) << c.bestLap;
            EXPECT_EQ(type.xp, xp) << c.bestLap << " of " << fullXP;
        }
        EXPECT_EQ(type.score, static_cast<int>(c.bestLap * 1000.0f));
    }
}

TEST_F(TimeTrialTest, AZeroTargetKeepsTheTargetButNotTheThresholds) {
    type.SetTargetScore(62500);
    type.SetTargetScore(0);
    EXPECT_EQ(type.targetScore, 62500);
    EXPECT_FLOAT_EQ(type.score3Stars, 0.0f);
    EXPECT_FLOAT_EQ(type.score2Stars, 1.0f);
    EXPECT_FLOAT_EQ(type.score1Star, 2.0f);
}

TEST_F(TimeTrialTest, TheTargetLapFinishesTheRaceOnlyWhileItRuns) {
    GameManager& manager = CreateManager();
    RunFrames(1);
    type.SetTargetLaps(2);
    type.OnStart();
    RacerPlayer& player = RacerPlayer::Current();
    manager.phase = Phase::START;
    // The first of two laps must leave the race running; the second ends it.
    player.laps = 1;
    player.LapTriggerEvent(&player);
    EXPECT_EQ(manager.phase, Phase::START);
    player.laps = 2;
    player.LapTriggerEvent(&player);
    EXPECT_EQ(manager.phase, Phase::FINISH);

    // A lap past the target after the finish does not finish again.
    int finishes = 0;
    // Added only after the race has finished, so it counts just a repeated change to FINISH.
    GameManager::OnGamePhaseChanged.Add(this, [&finishes](Phase phase) { finishes += phase == Phase::FINISH; });
    player.laps = 3;
    player.LapTriggerEvent(&player);
    EXPECT_EQ(finishes, 0);
    type.Reset();
    // One sum covers all three thresholds, which the reset takes back to zero.
    EXPECT_FLOAT_EQ(type.score3Stars + type.score2Stars + type.score1Star, 0.0f);
}

} // namespace
