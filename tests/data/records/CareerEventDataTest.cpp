/*
 * Checks how a career event's saved record is made, ranked, reset, cleared, repaired and given its
 * leaderboard, with a few checks on event, bonus and versus records. The tests build a record by
 * hand or from the fakes in GameModeFakes.h, call an operation and compare the public fields.
 * Tests that make or read boards install a FakeLeaderboards through a ScopedService before the
 * call, and the test that depends on the credit balance sets it in PlayerDB first. Rules with
 * several outcomes run from tables whose rows hold both the input and the expected result.
 */
#include "data/records/CareerEventData.h"
#include "data/records/BonusGameData.h"
#include "data/records/EventData.h"
#include "data/records/VSGameData.h"
#include "support/LogCapture.h"

#include "../PlayerDataTest.h"
#include "GameModeFakes.h"
#include "data/records/PlayerInventoryData.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

namespace {

using data_test::FakeCareerEvent;
using data_test::FakeCareerSeason;
using data_test::FakeEvent;
using data_test::FakeLeaderboards;
using Race = ICareerEvent::Race;

const Currency CashReward(FundType::Cash, 5000, 6000);
// Two credits with no premium amount and a debt of 1. The debt is there so that the FixData test
// can see it survive when the amounts are raised.
const Currency CreditReward(FundType::Credits, 2, 0, 1, 0);

// Fills the fields that Reset and Clear treat differently, so a field that is wrongly kept or
// wrongly dropped shows up in the checks. The completed flag is left alone; the Reset test sets it
// itself.
CareerEventData PlayedRecord() {
    CareerEventData record;
    record.wins = 2;
    record.losts = 1;
    record.carId = 105;
    record.retried = 2;
    record.tracks = {11, 12, 13};
    record.rewards = {CashReward};
    record.readyRewards = {CashReward, CreditReward};
    record.races = {{900, 1, 0}, {800, 3, 0}};
    record.goals[0] = 3;
    record.board = Leaderboard{};
    return record;
}

// The second race carries an optional 2 beside its own track 12, and Create takes the 12.
// SetRaceTracks makes the opposite choice and prefers the optional track.
TEST(CareerEventDataTest, ARecordIsMadeWithTheEventsRewardsAndOneTrackPerRace) {
    FakeCareerEvent ev;
    ev.races = {{11, std::nullopt}, {12, 2}, {13, std::nullopt}, {14, std::nullopt}};
    ev.rewards = {CashReward, CreditReward};
    const CareerEventData record = CareerEventData::Create(ev);
    EXPECT_EQ(record.tracks, (std::vector<std::int32_t>{11, 12, 13, 14}));
    EXPECT_EQ(record.readyRewards, ev.rewards);
    EXPECT_TRUE(record.races.empty());
    EXPECT_EQ(record.RaceInd(), 0);
}

// Without an index GetRank answers 1 for a record with no races, while asking for a particular
// race that is not saved gives 0. Callers must not treat the two as the same default.
TEST(CareerEventDataTest, RanksOfSavedRacesOnly) {
    CareerEventData record;
    EXPECT_EQ(record.GetRank(), 1);
    EXPECT_EQ(record.GetRank(0), 0);
    record.races = {{900, 3, 0}, {800, 5, 0}};
    record.SetRank(1, 2);
    // Index 2 is one past the last saved race and -1 lies before the first, so both ranks are
    // dropped. SetRank changes saved races and does not add one, which is why RaceInd stays 2.
    record.SetRank(2, 1);
    record.SetRank(-1, 1);
    EXPECT_EQ(record.GetRank(), 2);
    EXPECT_EQ(record.GetRank(0), 3);
    EXPECT_EQ(record.GetRank(2), 0);
    EXPECT_EQ(record.RaceInd(), 2);
}

// A reset counts as another try, so retried goes from 2 to 3 while wins, losses and the car return
// to 0. The tracks are emptied too, so they have to be filled again before the event is replayed.
TEST(CareerEventDataTest, ResetRestartsTheEventAndKeepsItsCompletionAndPreparedRewards) {
    CareerEventData record = PlayedRecord();
    record.completed = true;
    record.Reset();
    EXPECT_EQ(record.wins, 0);
    EXPECT_EQ(record.losts, 0);
    EXPECT_EQ(record.carId, 0);
    EXPECT_EQ(record.retried, 3);
    EXPECT_TRUE(record.completed);
    EXPECT_EQ(record.readyRewards, (std::vector<Currency>{CashReward, CreditReward}));
    EXPECT_TRUE(record.races.empty());
    EXPECT_TRUE(record.goals.empty());
    EXPECT_TRUE(record.rewards.empty());
    EXPECT_TRUE(record.tracks.empty());
    EXPECT_FALSE(record.board);
}

// Unlike Reset, Clear leaves the counters and the car as they are and does not count a retry, but
// it drops the prepared rewards as well.
TEST(CareerEventDataTest, ClearCompletesTheEventAndKeepsOnlyItsCountersAndCar) {
    CareerEventData record = PlayedRecord();
    record.Clear();
    EXPECT_TRUE(record.completed);
    EXPECT_EQ(record.wins, 2);
    EXPECT_EQ(record.losts, 1);
    EXPECT_EQ(record.carId, 105);
    EXPECT_EQ(record.retried, 2);
    EXPECT_TRUE(record.tracks.empty());
    EXPECT_TRUE(record.rewards.empty());
    EXPECT_TRUE(record.readyRewards.empty());
    EXPECT_TRUE(record.races.empty());
    EXPECT_TRUE(record.goals.empty());
    EXPECT_FALSE(record.board);
}

struct TrackCase {
    const char* name;
    std::vector<std::int32_t> tracks;
    std::vector<Race> races;
    std::vector<std::int32_t> set;   // after SetRaceTracks
    std::vector<std::int32_t> fixed; // after FixRaceTracks
};

class RaceTracksTest : public testing::TestWithParam<TrackCase> {};

// Both methods start from the same tracks on separate records, so the result of one cannot affect
// the other. Where a race has an old track, that one is stored: {12, 21} gives 21.
TEST_P(RaceTracksTest, TracksComeFromTheRacesWithTheOldTrackFirst) {
    const TrackCase& c = GetParam();
    CareerEventData set;
    set.tracks = c.tracks;
    set.SetRaceTracks(c.races);
    EXPECT_EQ(set.tracks, c.set);
    CareerEventData fixed;
    fixed.tracks = c.tracks;
    fixed.FixRaceTracks(c.races);
    EXPECT_EQ(fixed.tracks, c.fixed);
}

const std::vector<Race> ThreeRaces{{11, std::nullopt}, {12, 21}, {13, std::nullopt}};

// An empty race list leaves the tracks untouched in both methods. They differ only for a record
// without tracks: SetRaceTracks fills it and FixRaceTracks leaves it empty. An equal count does
// not stop FixRaceTracks, so {1, 2, 3} still becomes {11, 21, 13}.
INSTANTIATE_TEST_SUITE_P(CareerEventData, RaceTracksTest,
                         testing::Values(TrackCase{"NoRaces", {1, 2}, {}, {1, 2}, {1, 2}},
                                         TrackCase{"NoTracks", {}, ThreeRaces, {11, 21, 13}, {}},
                                         TrackCase{"SameCount", {1, 2, 3}, ThreeRaces, {11, 21, 13}, {11, 21, 13}},
                                         TrackCase{"OtherCount", {1}, ThreeRaces, {11, 21, 13}, {11, 21, 13}}),
                         [](const testing::TestParamInfo<TrackCase>& info) { return std::string(info.param.name); });

struct FixCase {
    const char* name;
    std::size_t trackCount;
    std::int32_t creditsBalance;
    bool tracksRebuilt;
    bool creditsRaised;
};

// PlayerDataTest is already a gtest fixture, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second testing::Test base.
class FixDataTest : public data_test::PlayerDataTest, public testing::WithParamInterface<FixCase> {};

TEST_P(FixDataTest, AnOldRecordGetsItsTracksAndFullCreditRewardsForAPoorPlayer) {
    const FixCase& c = GetParam();
    // FixData takes no balance as an argument, so the wallet must hold the case's amount before
    // the call.
    PlayerDB::Inventory().credits = c.creditsBalance;
    CareerEventData record;
    record.tracks.assign(c.trackCount, 1);
    record.readyRewards = {CashReward, CreditReward};
    record.FixData(ThreeRaces);
    const std::vector<std::int32_t> rebuilt{11, 21, 13};
    const std::vector<std::int32_t> kept(c.trackCount, 1);
    EXPECT_EQ(record.tracks, c.tracksRebuilt ? rebuilt : kept);
    EXPECT_EQ(record.readyRewards[0], CashReward);
    // A raised reward has 6 as both its plain and its premium amount and keeps its debt of 1. The
    // cash reward beside it must stay unchanged.
    const Currency raised(FundType::Credits, 6, 6, CreditReward.debt, 0);
    EXPECT_EQ(record.readyRewards[1], c.creditsRaised ? raised : CreditReward);
}

// A track count that differs from the three races marks a record for repair, and an empty list
// counts as different here although FixRaceTracks alone would leave it. Credits are raised only in
// a repaired record: a balance of 29 gets the raise, 30 does not, and a balance of 0 with matching
// tracks does not either.
INSTANTIATE_TEST_SUITE_P(CareerEventData, FixDataTest,
                         testing::Values(FixCase{"MatchingTracks", 3, 0, false, false},
                                         FixCase{"FewerTracksPoor", 2, 29, true, true},
                                         FixCase{"FewerTracksEnoughCredits", 2, 30, true, false},
                                         FixCase{"NoTracksPoor", 0, 0, true, true}),
                         [](const testing::TestParamInfo<FixCase>& info) { return std::string(info.param.name); });

TEST(CareerEventDataTest, ScoresComeFromTheBoardAndAreAnErrorWithoutOne) {
    FakeLeaderboards boards;
    testing_support::ScopedService<LeaderboardServices> installed(boards);
    CareerEventData record;
    {
        // The capture covers just the call without a board, which must report an error as well as
        // return 0.
        testing_support::LogCapture log;
        EXPECT_EQ(record.GetScore(0), 0);
        EXPECT_TRUE(log.Contains("error"));
    }
    EXPECT_TRUE(record.GetRacers(0, 5).empty());
    record.board = Leaderboard{};
    record.board->participants.resize(1);
    // FakeLeaderboards reads the first participant's scores, so race 1 gives 650.
    record.board->participants[0].scores = {700, 650};
    EXPECT_EQ(record.GetScore(1), 650);
}

struct BoardCase {
    const char* name;
    bool saved;         // a board made for car level 2 is saved
    std::int32_t carId; // the car chosen for the event; -1 for none
    std::int32_t level; // the level the event asks for now
    bool remade;
};

class BoardTest : public testing::TestWithParam<BoardCase> {
protected:
    void SetUp() override {
        if (GetParam().saved) {
            savedBoard.requiredCarLevel = 2;
            // The fake makes boards with this flag false, so a true value later proves that the
            // saved board was kept.
            savedBoard.scoresSetted = true;
        }
    }
    // Tells a kept board from a new one by level, flag and number of boards made. The assertion
    // leaves this helper when there is no board, before the lines below read it.
    void Expect(const std::optional<Leaderboard>& board) const {
        const BoardCase& c = GetParam();
        ASSERT_TRUE(board);
        EXPECT_EQ(board->requiredCarLevel, c.remade ? c.level : 2);
        EXPECT_EQ(board->scoresSetted, !c.remade);
        EXPECT_EQ(boards.created, c.remade ? 1 : 0);
    }
    std::optional<Leaderboard> Saved() const { return GetParam().saved ? std::optional(savedBoard) : std::nullopt; }

    Leaderboard savedBoard;
    FakeLeaderboards boards;
    // Declared after boards, so it is set up with a finished object and destroyed before that
    // object.
    testing_support::ScopedService<LeaderboardServices> installed{boards};
};

TEST_P(BoardTest, ACareerBoardStaysWhileACarIsChosenOrTheLevelIsTheSame) {
    FakeCareerSeason season(0);
    season.eventCarId = GetParam().carId;
    season.events[1].requiredCarLevel = GetParam().level;
    // Differs from the fake's default of 8, so ten participants can only come from this event's
    // own entry number.
    season.events[1].entryNum = 10;
    CareerEventData record;
    record.board = Saved();
    const Leaderboard* board = record.GetOrCreateLeaderboard(season, 1);
    // The result points into the record's own board, not to a copy, so it must not be used after
    // that board is dropped.
    EXPECT_EQ(board, &*record.board);
    Expect(record.board);
    EXPECT_EQ(record.board->participants.size(), GetParam().remade ? 10u : 0u);
}

TEST_P(BoardTest, AnEventBoardStaysWhileACarIsChosenOrTheLevelIsTheSame) {
    FakeEvent event;
    event.carId = GetParam().carId;
    event.requiredCarLevel = GetParam().level;
    EventData record;
    record.board = Saved();
    EXPECT_EQ(&record.GetOrCreateLeaderboard(event), &*record.board);
    Expect(record.board);
}

// With no car chosen, a change from level 2 to 3 replaces the board. With car 5 chosen the same
// change keeps it, because the car is checked as well as the level.
INSTANTIATE_TEST_SUITE_P(Leaderboard, BoardTest,
                         testing::Values(BoardCase{"None", false, -1, 1, true},
                                         BoardCase{"SameLevel", true, -1, 2, false},
                                         BoardCase{"LevelChanged", true, -1, 3, true},
                                         BoardCase{"LevelChangedCarChosen", true, 5, 3, false}),
                         [](const testing::TestParamInfo<BoardCase>& info) { return std::string(info.param.name); });

// The season has one event, so index 4 finds none. The record must then return null and stay
// without a board.
TEST(CareerEventDataTest, ACareerBoardNeedsTheSeasonsEvent) {
    FakeCareerSeason season(0, 1);
    CareerEventData record;
    EXPECT_EQ(record.GetOrCreateLeaderboard(season, 4), nullptr);
    EXPECT_FALSE(record.board);
}

TEST(GameDataTest, RacesAreCountedByStarsForBonusGamesAndClaimedCreditsAsTheyCounted) {
    BonusGameData bonus;
    bonus.stars = {3, 1};
    // Five summaries against two stars show which list is counted. The call goes through GameData,
    // so the bonus game's own rule must apply there too.
    bonus.summaries.resize(5);
    const GameData& game = bonus;
    EXPECT_EQ(game.RaceInd(), 2);
    VSGameData versus;
    EXPECT_EQ(versus.GetClaimedCredits(), 0);
    versus.summaries.resize(2);
    versus.summaries[0].credit = Currency(FundType::Credits, 2);
    // The premium amount of 3 replaces the plain 1, so the sum is 2 + 3 = 5.
    versus.summaries[1].credit = Currency(FundType::Credits, 1, 3);
    EXPECT_EQ(versus.GetClaimedCredits(), 5);
    EXPECT_EQ(versus.RaceInd(), 2);
}

} // namespace
