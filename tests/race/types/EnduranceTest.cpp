/*
 * Checks a race against rivals by building a field from a list of progress values, the player's
 * first, and then finishing racers by hand or letting game time run. During the race the type
 * estimates the player's place at intervals, while a full sort ranks the whole field. When the
 * player finishes before the rivals, a delayed game over is armed, which ends the race if they
 * take too long and is dropped if they all arrive in time. Win streaks and the settings in the
 * race type assets are checked as well.
 */
#include "race/types/Endurance.h"
#include "RivalRaceFixture.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/VehicleData.h"
#include "engine/resources/Resources.h"
#include "race/types/Rallycross.h"
#include "race/types/VS.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Module::Core::Endurance;
using Module::Core::Phase;
using Module::Core::Racer;
using Module::Core::RaceResult;
using Module::Core::RacerPlayer;

namespace {

// The player's place is estimated once more than this has gathered.
constexpr float PlaceSeconds = 0.3f;

class EnduranceTest : public race_test::RivalRaceFixture {
protected:
    void SetUp() override {
        RivalRaceFixture::SetUp();
        Race(type);
        type.OnCreated();
        type.SetTargetLaps(3);
    }

    void StartRace(const std::vector<float>& progress) { StartField(type, progress); }

    Endurance type;
};

TEST_F(EnduranceTest, ThePlayersPlaceCountsEveryRivalNotBehindAsAhead) {
    struct Case {
        std::vector<float> progress;
        int rank;
    };
    // A rival level with the player counts as ahead: against 500, the rivals at 400 and 300 are
    // behind and the one at 500 is not, which gives place 2. Two racers at 0 give place 2 for the
    // same reason.
    for (const Case& c : {Case{{500.0f, 400.0f, 300.0f, 500.0f}, 2}, Case{{500.0f, 600.0f, 700.0f, 800.0f}, 4},
                          Case{{900.0f, 100.0f, 200.0f, 300.0f}, 1}, Case{{0.0f, 0.0f}, 2}}) {
        // The type holds plain pointers to the racers, so it is reset before they and their cars
        // are destroyed.
        type.Reset();
        rivals.clear();
        cars.clear();
        StartRace(c.progress);
        // The rank a rival has before any sorting, lent to the player so that an estimate made too
        // early would show.
        const int unranked = RivalAt(0).rank;
        RacerPlayer::Current().rank = unranked;
        type.OnUpdate(PlaceSeconds);
        EXPECT_EQ(RacerPlayer::Current().rank, unranked) << "exactly the interval is not more than it";
        // One more frame takes the gathered time past the interval, since the comparison is
        // strict.
        type.OnUpdate(engine::GameFrame::Seconds());
        EXPECT_EQ(RacerPlayer::Current().rank, c.rank) << c.progress[1];
        EXPECT_FLOAT_EQ(type.playerProgress, c.progress.front());
        EXPECT_EQ(RivalAt(0).rank, unranked) << "rivals are ranked only when the field is sorted";
    }
}

TEST_F(EnduranceTest, TheEstimateGoesOnAfterThePlayersFinish) {
    StartRace({500.0f, 400.0f});
    CarOf(RacerPlayer::Current()).state = Module::Cars::RaceState::Finished;
    SetPhase(Phase::FINISH);
    // The rival overtakes the finished player's 500, so a place of 2 shows that the estimate still
    // ran.
    CarOf(RivalAt(0)).progress = 600.0f;
    type.OnUpdate(2.0f * PlaceSeconds);
    EXPECT_EQ(RacerPlayer::Current().rank, 2);
}

TEST_F(EnduranceTest, ThePlayerFinishingThirdWinsOrLosesByTheMinimumWinningRank) {
    // The player comes in third behind times of 50 and 55. A minimum rank of 3 still includes
    // third place, while 2 makes it a loss and marks the player as eliminated.
    for (const auto& [minWinRank, result] : {std::pair{3, RaceResult::Win}, std::pair{2, RaceResult::Lost}}) {
        type.Reset();
        rivals.clear();
        cars.clear();
        rivalMode.minWinRank = minWinRank;
        StartRace({3000.0f, 3000.0f, 3000.0f, 2000.0f});
        RivalAt(2).lapTimer = 80.0f;
        Finish(RivalAt(0), 50.0f);
        Finish(RivalAt(1), 55.0f);
        Finish(RacerPlayer::Current(), 60.0f);
        EXPECT_EQ(manager->phase, Phase::FINISH) << "judged at once";
        EXPECT_EQ(RacerPlayer::Current().rank, 3);
        EXPECT_EQ(RacerPlayer::Current().IsEliminated, result == RaceResult::Lost);
        EXPECT_EQ(type.raceResult, result) << minWinRank;
        EXPECT_EQ(type.score, 60000);
        // The third rival is still driving, so the race waits for it even though the player has
        // been judged.
        EXPECT_TRUE(type.delayedGameOver);
    }
}

TEST_F(EnduranceTest, TheLastRivalsFinishRanksTheFieldEndsTheRaceAndKillsTheTimeout) {
    StartRace({3000.0f, 2000.0f});
    RivalAt(0).lapTimer = 90.0f;
    Finish(RacerPlayer::Current(), 60.0f);
    ASSERT_TRUE(type.delayedGameOver);
    EXPECT_EQ(type.winner, &RacerPlayer::Current());
    RunSeconds(4.0f);
    // Faster in race time than the player: a finished racer ranks by its time.
    Finish(RivalAt(0), 58.0f);
    EXPECT_EQ(allFinished, 1);
    EXPECT_FALSE(type.delayedGameOver);
    EXPECT_EQ(type.winner, &RivalAt(0));
    EXPECT_EQ(RacerPlayer::Current().rank, 2);
    // Adds up to 11 s after the player's finish, past the ten-second timeout, so a timeout left
    // running would raise the count to 2.
    RunSeconds(7.0f);
    EXPECT_EQ(allFinished, 1);
}

TEST_F(EnduranceTest, TheTimeoutFinishesARivalStillDrivingAfterEveryFinishedRacer) {
    StartRace({3000.0f, 2000.0f, 2900.0f});
    // Still driving at a race time below every finished racer's.
    RivalAt(0).lapTimer = 10.0f;
    RivalAt(0).penaltyTime = 5.0f;
    Finish(RivalAt(1), 61.0f);
    Finish(RacerPlayer::Current(), 60.0f);
    RunSeconds(9.9f);
    EXPECT_FALSE(RivalAt(0).FinishState());
    // Brings the wait to 10.1 s; at 9.9 s the rival was still allowed to drive.
    RunSeconds(0.2f);
    EXPECT_TRUE(RivalAt(0).FinishState());
    EXPECT_EQ(allFinished, 1);
    EXPECT_EQ(type.GetRacers().back(), &RivalAt(0));
    EXPECT_EQ(RivalAt(0).rank, 3);
    EXPECT_FLOAT_EQ(RivalAt(0).totalTime, 0.0f) << "no penalty is added";
}

TEST_F(EnduranceTest, TheRankingSortIsStableForRacersEqualInEveryKey) {
    StartRace({1000.0f, 1000.0f, 1000.0f, 1000.0f});
    // A copy, because sorting rearranges the type's own list.
    const std::vector<Racer*> before = type.GetRacers();
    type.SortRacers(false);
    EXPECT_EQ(type.GetRacers(), before);
    for (std::size_t i = 0; i < before.size(); ++i) {
        EXPECT_EQ(before[i]->rank, static_cast<int>(i) + 1);
    }
    // Finished before unfinished, then time, then progress.
    CarOf(*before[3]).state = Module::Cars::RaceState::Finished;
    before[3]->totalTime = 99.0f;
    CarOf(*before[2]).progress = 1200.0f;
    type.SortRacers(false);
    // The finished racer leads despite its time of 99, then comes progress 1200, and the two still
    // level at 1000 keep their earlier order.
    EXPECT_EQ(type.GetRacers(), (std::vector<Racer*>{before[3], before[2], before[0], before[1]}));
}

TEST_F(EnduranceTest, ALapReportOfThePlayerOutsideTheRaceOnlyCountsTheFinish) {
    StartRace({3000.0f, 2000.0f});
    // Taking the phase out of the race makes the report count a finisher but set no score, timeout
    // or new phase.
    SetPhase(Phase::COUNT_DOWN);
    Finish(RacerPlayer::Current(), 60.0f);
    EXPECT_EQ(type.finishedRacers, 1);
    EXPECT_EQ(type.score, 0);
    EXPECT_FALSE(type.delayedGameOver);
    EXPECT_EQ(manager->phase, Phase::COUNT_DOWN);
}

TEST_F(EnduranceTest, ALossAlwaysEndsAWinningStreakAtMinusOne) {
    struct Case {
        std::int16_t streak;
        RaceResult result;
        std::int16_t next;
    };
    RacerPlayer::Current().car = &OwnedCar(ClassicCarId, 100);
    VehicleData& record = RacerPlayer::Current().car->Data();
    PlayerDB::Metric().totalPlayedNum = 40;
    // The sign tells wins from losses. A loss after 4 wins drops straight to -1, a win after 3
    // losses returns to 0 and not to 1, and a repeated result moves the streak one further.
    for (const Case& c : {Case{4, RaceResult::Lost, -1}, Case{-3, RaceResult::Win, 0}, Case{-3, RaceResult::Lost, -4},
                          Case{2, RaceResult::Win, 3}}) {
        rivalMode.career = true;
        record.enduranceCareerWins = c.streak;
        type.SetWinData(c.result, Module::Core::Difficulty::Imposible);
        EXPECT_EQ(record.enduranceCareerWins, c.next) << c.streak;
        EXPECT_EQ(type.GetDifficultyData(), 3);
        // The flags choose which of the car's counters is used, so one is switched off before the
        // other is switched on.
        rivalMode.career = false;
        rivalMode.events = true;
        record.enduranceEventsWins = c.streak;
        type.SetWinData(c.result, Module::Core::Difficulty::Easy);
        EXPECT_EQ(type.GetWinData(), c.next) << c.streak;
        rivalMode.events = false;
    }
}

} // namespace

namespace {

TEST_F(EnduranceTest, TheRaceTypeAssetsOfTheRivalRacesReadTheirSettings) {
    const auto* endurance = engine::Resources::Load<Endurance>("GameType_Endurance");
    const auto* rallycross = engine::Resources::Load<Module::Core::Rallycross>("GameType_Rallycross");
    const auto* versus = engine::Resources::Load<Module::Core::VS>("GameType_VS");
    // The pointers are followed below, so a failed load has to end the test here.
    ASSERT_TRUE(endurance && rallycross && versus);
    EXPECT_EQ(endurance->sceneObjsTag, "EnduranceObjects");
    EXPECT_EQ(endurance->ghostPrefab, "prefab_Ghost_Template");
    EXPECT_EQ(rallycross->sceneObjsTag, "RallycrossObjects");
    EXPECT_EQ(versus->sceneObjsTag, "VSObjects");
    EXPECT_EQ(versus->vsCarPathPrefab, nullptr);
}

} // namespace
