/*
 * Exercises a race against rivals, from the running order to the streak kept in the car's record.
 * Most tests place cars at a given progress, then either call OnUpdate for the live ranking or
 * Finish for racers crossing the line, and let RunSeconds play out the delays. The player's finish
 * leads after 0.3 s to the final ranking and the FINISH phase, and rivals still driving then get
 * ten more seconds. The order of Finish calls and runs matters, because a racer who finishes after
 * that ranking is counted but not ranked again.
 */
#include "race/types/Rallycross.h"
#include "RivalRaceFixture.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/VehicleData.h"
#include "engine/core/SceneObject.h"
#include "engine/time/Time.h"
#include "engine/ui/UIPanel.h"
#include "ui/overlays/UITransition.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

using Module::Core::Phase;
using Module::Core::Racer;
using Module::Core::RaceResult;
using Module::Core::RacerPlayer;
using Module::Core::Rallycross;

namespace {

// The field is re-ranked once more than this has gathered.
constexpr float RankingSeconds = 0.4f;

class RallycrossTest : public race_test::RivalRaceFixture {
protected:
    void SetUp() override {
        RivalRaceFixture::SetUp();
        mode.rallycross = true;
        // Comes before OnCreated so that the type already has its chapter and is the current one
        // of both modes when that hook runs.
        Race(type);
        type.OnCreated();
    }

    void StartRace(const std::vector<float>& progress) { StartField(type, progress); }

    // Returns a copy, so an order saved at the start of a test stays as it was when the type ranks
    // its own list again.
    std::vector<Racer*> Order() { return type.GetRacers(); }

    Rallycross type;
};

TEST_F(RallycrossTest, TheRacersAreReRankedByProgressOnlyOnceMoreThanTheIntervalGathered) {
    StartRace({10.0f, 30.0f, 20.0f});
    Racer& player = RacerPlayer::Current();
    const std::vector<Racer*> start = Order();
    type.OnUpdate(RankingSeconds);
    EXPECT_EQ(Order(), start) << "exactly the interval is not more than it";
    // One more frame takes the gathered time past 0.4 s. The rivals at 30 and 20 then move ahead
    // of the player at 10.
    type.OnUpdate(engine::GameFrame::Seconds());
    EXPECT_EQ(Order(), (std::vector<Racer*>{&RivalAt(0), &RivalAt(1), &player}));
    EXPECT_EQ(RivalAt(0).rank, 1);
    EXPECT_EQ(RivalAt(1).rank, 2);
    EXPECT_EQ(player.rank, 3);
    // The gathered time starts again from zero; the part beyond the interval is not carried over.
    EXPECT_FLOAT_EQ(type.t, 0.0f);
}

TEST_F(RallycrossTest, OnlyStrictlyMoreProgressSwapsTwoRacers) {
    struct Case {
        std::vector<float> progress;
        // Indices into the starting order.
        std::vector<int> order;
    };
    // Equal progress keeps the starting order: with 10, 20, 20 the two rivals pass the player but
    // not each other, giving 1, 2, 0. In the last case 1, 4, 2, 3 sorts to 4, 3, 2, 1, which is
    // racers 1, 3, 2, 0.
    for (const Case& c : {Case{{20.0f, 20.0f, 10.0f}, {0, 1, 2}}, Case{{10.0f, 20.0f, 20.0f}, {1, 2, 0}},
                          Case{{5.0f, 5.0f, 5.0f, 5.0f}, {0, 1, 2, 3}}, Case{{1.0f, 4.0f, 2.0f, 3.0f}, {1, 3, 2, 0}}}) {
        // Comes first because the type's list points at the rivals, which clearing the vectors
        // destroys.
        type.Reset();
        rivals.clear();
        cars.clear();
        StartRace(c.progress);
        const std::vector<Racer*> start = Order();
        type.OnUpdate(2.0f * RankingSeconds);
        std::vector<Racer*> expected;
        for (int index : c.order) {
            expected.push_back(start[static_cast<std::size_t>(index)]);
        }
        EXPECT_EQ(Order(), expected) << c.progress.size() << " racers, first at " << c.progress.front();
    }
}

TEST_F(RallycrossTest, TheReRankingStopsWithThePlayersFinishAndInTheFinishPhase) {
    StartRace({10.0f, 30.0f});
    const std::vector<Racer*> start = Order();
    SetPhase(Phase::FINISH);
    type.OnUpdate(2.0f * RankingSeconds);
    EXPECT_EQ(Order(), start);
    // Back to the racing phase, so that the finished state of the player's car is the only thing
    // left to hold the ranking.
    SetPhase(Phase::START);
    CarOf(RacerPlayer::Current()).state = Module::Cars::RaceState::Finished;
    type.OnUpdate(2.0f * RankingSeconds);
    EXPECT_EQ(Order(), start);
}

TEST_F(RallycrossTest, APlayerAheadOfTwoRivalsWinsThreeTenthsAfterTheLineAndTheRivalsAreMadeToFinishTenSecondsLater) {
    StartRace({2900.0f, 2500.0f, 2400.0f});
    RacerPlayer& player = RacerPlayer::Current();
    // Without a penalty the score is the plain race time in milliseconds: 60 s gives 60000.
    player.penaltyTime = 0.0f;
    RivalAt(0).lapTimer = 70.0f;
    RivalAt(1).lapTimer = 72.0f;
    Finish(player, 60.0f);
    EXPECT_EQ(type.finishedRacers, 1);
    RunSeconds(0.25f);
    EXPECT_EQ(manager->phase, Phase::START) << "the finish waits 0.3 s";
    RunSeconds(0.1f);
    EXPECT_EQ(manager->phase, Phase::FINISH);
    EXPECT_EQ(type.raceResult, RaceResult::Win);
    EXPECT_EQ(type.score, 60000);
    EXPECT_EQ(type.winner, &player);
    EXPECT_EQ(player.rank, 1);
    EXPECT_FALSE(player.IsEliminated);
    EXPECT_EQ(allFinished, 0);
    EXPECT_FALSE(RivalAt(0).FinishState());

    // The runs so far end about 0.05 s after the finish, so this brings the rivals' wait to about
    // 9.95 s, and the next 0.2 s take it to about 10.15 s, past the ten.
    RunSeconds(9.9f);
    EXPECT_EQ(allFinished, 0) << "the rivals get 10 s";
    RunSeconds(0.2f);
    EXPECT_TRUE(RivalAt(0).FinishState());
    EXPECT_TRUE(RivalAt(1).FinishState());
    EXPECT_EQ(allFinished, 1);
    // Longer than a whole timeout, to show that the end of the race is not reported a second time.
    RunSeconds(12.0f);
    EXPECT_EQ(allFinished, 1);
}

TEST_F(RallycrossTest, EqualRaceTimesAreRankedByProgressTheFurthestFirst) {
    StartRace({3000.0f, 2900.0f, 3100.0f});
    RacerPlayer& player = RacerPlayer::Current();
    for (Racer* racer : type.GetRacers()) {
        // Keeps all three race times at exactly 50 s, so that progress alone decides: 3100, then
        // 3000, then 2900.
        racer->penaltyTime = 0.0f;
    }
    Finish(RivalAt(0), 50.0f);
    Finish(RivalAt(1), 50.0f);
    Finish(player, 50.0f);
    RunSeconds(0.35f);
    ASSERT_EQ(manager->phase, Phase::FINISH);
    EXPECT_EQ(Order(), (std::vector<Racer*>{&RivalAt(1), &player, &RivalAt(0)}));
    EXPECT_EQ(RivalAt(1).rank, 1);
    EXPECT_EQ(player.rank, 2);
    EXPECT_EQ(RivalAt(0).rank, 3);
}

TEST_F(RallycrossTest, APlayerLastOfFourBelowTheMinimumWinningRankLosesWithoutATimeout) {
    // Rank 3 would still be enough to win. The player's 58 s is the slowest of the four times, so
    // rank 4 misses it by one place.
    rivalMode.minWinRank = 3;
    StartRace({3000.0f, 3000.0f, 3000.0f, 3000.0f});
    Finish(RivalAt(0), 50.0f);
    Finish(RivalAt(1), 52.0f);
    Finish(RivalAt(2), 54.0f);
    RacerPlayer& player = RacerPlayer::Current();
    Finish(player, 58.0f);
    EXPECT_EQ(type.finishedRacers, 4);
    RunSeconds(0.35f);
    EXPECT_EQ(manager->phase, Phase::FINISH);
    EXPECT_EQ(player.rank, 4);
    EXPECT_TRUE(player.IsEliminated);
    EXPECT_EQ(type.raceResult, RaceResult::Lost);
    EXPECT_EQ(type.winner, &RivalAt(0));
    EXPECT_EQ(allFinished, 1) << "everyone had finished: the ranking ends the race";
    // The timeout exists for rivals still driving, and here none are left when the ranking runs.
    EXPECT_FALSE(type.delayedGameOver);
}

TEST_F(RallycrossTest, ARivalFinishingAfterThePlayerIsCountedButNotReRankedAndTheTimeoutThenDoesNothing) {
    StartRace({3000.0f, 2500.0f});
    RacerPlayer& player = RacerPlayer::Current();
    RivalAt(0).lapTimer = 65.0f;
    Finish(player, 60.0f);
    RunSeconds(0.35f);
    ASSERT_EQ(manager->phase, Phase::FINISH);
    EXPECT_TRUE(type.delayedGameOver);
    RunSeconds(5.0f);
    // Faster than the player in race time, yet it finished after the ranking.
    Finish(RivalAt(0), 55.0f);
    EXPECT_EQ(type.finishedRacers, 2);
    EXPECT_EQ(player.rank, 1);
    EXPECT_EQ(RivalAt(0).rank, 2);
    // Together with the 5 s above this passes the ten-second timeout. Neither the late finish nor
    // the timeout reports the end of the race, and the ranks stay.
    RunSeconds(6.0f);
    EXPECT_EQ(allFinished, 0);
    EXPECT_EQ(player.rank, 1);
}

TEST_F(RallycrossTest, AJokerPenaltyCountsOnceInTheScoreAndTheRankingAfterGameOver) {
    StartRace({3000.0f, 3000.0f});
    RacerPlayer& player = RacerPlayer::Current();
    Racer& rival = RivalAt(0);
    player.penaltyTime = 3.0f;
    rival.penaltyTime = 0.0f;
    // 60 s + 3 s of penalty against 62 s: the rival wins, by one second.
    Finish(rival, 62.0f);
    Finish(player, 60.0f);
    // Finishing adds the open penalty to the total, 60 + 3. CurrentTime then gives the same 63 and
    // not 66, so the penalty is not added on top again.
    EXPECT_FLOAT_EQ(player.totalTime, 63.0f);
    EXPECT_FLOAT_EQ(player.CurrentTime(), 63.0f);
    RunSeconds(0.35f);
    EXPECT_EQ(type.score, 63000);
    EXPECT_EQ(type.winner, &rival);
    EXPECT_EQ(player.rank, 2);
    // A second call works the score out again and must reach the same value, not add another 3 s.
    type.OnFinish();
    EXPECT_EQ(type.score, 63000);
}

TEST_F(RallycrossTest, TheTimeoutEndsARivalStillDrivingWithItsOpenJokerPenaltyOnce) {
    StartRace({3000.0f, 2000.0f});
    Racer& rival = RivalAt(0);
    rival.totalTime = 40.0f;
    rival.lapTimer = 25.0f;
    rival.penaltyTime = 3.0f;
    Finish(RacerPlayer::Current(), 60.0f);
    // Covers the 0.3 s before the finish and the ten seconds after it, 10.3 s in all.
    RunSeconds(10.5f);
    EXPECT_TRUE(rival.FinishState());
    // 40 s of earlier laps, 25 s on the open lap and 3 s of penalty. Counting the penalty twice
    // would give 71.
    EXPECT_FLOAT_EQ(rival.CurrentTime(), 68.0f);
}

TEST_F(RallycrossTest, AResetKillsAPendingTimeout) {
    StartRace({3000.0f, 2000.0f});
    Finish(RacerPlayer::Current(), 60.0f);
    RunSeconds(0.35f);
    // Makes sure that a timeout is pending; without one the checks after the reset would prove
    // nothing.
    ASSERT_TRUE(type.delayedGameOver);
    type.Reset();
    EXPECT_FALSE(type.delayedGameOver);
    EXPECT_EQ(type.finishedRacers, 0);
    RunSeconds(11.0f);
    EXPECT_EQ(allFinished, 0);
}

TEST_F(RallycrossTest, TheWinStreakOfTheModeFollowsTheResultAndTheRacesPlayed) {
    struct Case {
        std::int16_t streak;
        RaceResult result;
        int played;
        std::int16_t next;
    };
    RacerPlayer::Current().car = &OwnedCar(ClassicCarId, 100);
    VehicleData& record = RacerPlayer::Current().car->Data();
    // A result that goes the streak's way moves it on by one: -2 becomes -3 after a loss. A result
    // against it gives 0 with 20 races played, but a loss after 10 takes 3 straight to -1. A draw
    // counts on the winning side, so 4 becomes 5.
    for (const Case& c :
         {Case{3, RaceResult::Lost, 20, 0}, Case{3, RaceResult::Lost, 10, -1}, Case{-2, RaceResult::Win, 20, 0},
          Case{-2, RaceResult::Lost, 20, -3}, Case{4, RaceResult::Draw, 3, 5}, Case{0, RaceResult::Lost, 3, -1}}) {
        PlayerDB::Metric().totalPlayedNum = c.played;
        rivalMode.career = true;
        rivalMode.events = false;
        record.rxCareerWins = c.streak;
        type.SetWinData(c.result, Module::Core::Difficulty::Hard);
        EXPECT_EQ(record.rxCareerWins, c.next) << c.streak << " after " << c.played;
        EXPECT_EQ(type.GetWinData(), c.next);
        EXPECT_EQ(type.GetDifficultyData(), 2);
        // The same streak and result now go through the events field. Just one of the two flags is
        // on at a time, since it selects the field that is written and read.
        rivalMode.career = false;
        rivalMode.events = true;
        record.rxEventsWins = c.streak;
        type.SetWinData(c.result, Module::Core::Difficulty::Medium);
        EXPECT_EQ(record.rxEventsWins, c.next) << c.streak << " after " << c.played;
        EXPECT_EQ(type.GetDifficultyData(), 1);
    }
    // The loop left the career flag off, so with this neither kind of mode is on. The win then
    // leaves the stored 2 alone, and the streak reads 0.
    rivalMode.events = false;
    record.rxCareerWins = 2;
    type.SetWinData(RaceResult::Win, Module::Core::Difficulty::Easy);
    EXPECT_EQ(record.rxCareerWins, 2) << "other modes keep no streak";
    EXPECT_EQ(type.GetWinData(), 0);
}

TEST_F(RallycrossTest, WithoutAValidCarRecordTheStreakReadsZero) {
    // Switched on so that the zeros come from the absent car and not from a mode that keeps no
    // streak.
    rivalMode.career = true;
    RacerPlayer::Current().car = nullptr;
    EXPECT_EQ(type.GetWinData(), 0);
    EXPECT_EQ(type.GetDifficultyData(), 0);
}

TEST_F(RallycrossTest, TheParticipantsBecomeThePlayerAndNewRivalsInTheirOrder) {
    EventParticipant rival;
    rival.username = "Orla";
    rival.carId = ClassicCarId;
    EventParticipant player;
    player.isPlayer = true;
    player.username = "Me";
    type.SetRacers({rival, player, rival});
    const std::vector<Racer*>& list = type.GetRacers();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FALSE(list[0]->IsPlayer());
    EXPECT_EQ(list[1], &RacerPlayer::Current());
    // Both entries come from the same participant data, yet each gets a rival object of its own.
    EXPECT_NE(list[0], list[2]);
}

// After the intro the cover clears over 0.4 s after 0.4 s; with the head start explained, the countdown waits 0.3 s
// under the cover for the camera, otherwise it begins at once.
TEST_F(RallycrossTest, AfterTheIntroTheCoverClearsAndTheCountdownBeginsUnderItOrAtOnce) {
    engine::SceneObject& overlay = engine::SceneObject::Create("Transition");
    engine::UIPanel& cover = overlay.AddComponent<engine::UIPanel>();
    overlay.AddComponent<UITransition>();
    StartRace({0.0f, 0.0f});
    for (const auto& [headStart, countdownAfter] : {std::pair{true, 0.3f}, std::pair{false, 0.0f}}) {
        PlayerDB::Misc().tutorialHeadStart = headStart;
        // Needed in each round, because the round before ends in COUNT_DOWN.
        SetPhase(Phase::LEVEL_LOADED);
        // Lets the cover be checked at a fixed time after the intro, however long the countdown
        // branch below has run.
        const double startedAt = engine::Time::UnscaledTime();
        type.IntroComplete();
        EXPECT_FLOAT_EQ(cover.Alpha(), 1.0f) << headStart;
        if (countdownAfter > 0.0f) {
            RunSeconds(countdownAfter - 0.05f);
            EXPECT_EQ(manager->phase, Phase::LEVEL_LOADED) << headStart;
            RunSeconds(0.1f);
        }
        EXPECT_EQ(manager->phase, Phase::COUNT_DOWN) << headStart;
        // With the head start about 0.35 s have passed, so 0.4 s remain; without it the full 0.75
        // s are run. The cover is clear at 0.8 s, so it still shows a little here and is gone 0.1
        // s later.
        RunSeconds(static_cast<float>(startedAt + 0.75 - engine::Time::UnscaledTime()));
        EXPECT_GT(cover.Alpha(), 0.0f) << headStart;
        RunSeconds(0.1f);
        EXPECT_FLOAT_EQ(cover.Alpha(), 0.0f) << headStart;
    }
}

} // namespace
