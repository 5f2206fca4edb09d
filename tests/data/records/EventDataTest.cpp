/*
 * Checks how an event record saves scores race by race, reads them back and is cleared. SetScore
 * either replaces a saved score or adds one at the end, and the number of scores then serves as
 * the race index. Clearing therefore also restarts the race count, while ranks and prizes stay.
 */
#include "data/records/EventData.h"

#include <gtest/gtest.h>

namespace {

struct ScoreCase {
    const char* name;
    std::vector<std::int32_t> scores;
    int raceIndex;
    std::int32_t score;
    ScoreType type;
    std::vector<std::int32_t> expected;
};

class SetScoreTest : public testing::TestWithParam<ScoreCase> {};

// The score type belongs to the whole record and is overwritten by each call, whether the score
// was replaced or added.
TEST_P(SetScoreTest, AScoreReplacesItsRaceOrIsAddedAfterTheLast) {
    const ScoreCase& c = GetParam();
    EventData record;
    record.scores = c.scores;
    record.SetScore(c.raceIndex, c.score, c.type);
    EXPECT_EQ(record.scores, c.expected);
    EXPECT_EQ(record.scoreType, static_cast<std::uint8_t>(c.type));
    EXPECT_EQ(record.RaceInd(), static_cast<int>(c.expected.size()));
}

// An index outside the saved scores does not leave a gap: index 5 on two scores stores the new one
// third, and -1 also adds at the end.
INSTANTIATE_TEST_SUITE_P(
    EventData, SetScoreTest,
    testing::Values(ScoreCase{"LaterIndexAppends", {1000, 1100}, 5, 900, ScoreType::Time, {1000, 1100, 900}},
                    ScoreCase{"FirstDriftScore", {}, 0, 800, ScoreType::Drift, {800}},
                    ScoreCase{"FirstScoreAtLaterIndex", {}, 3, 500, ScoreType::Rank, {500}},
                    ScoreCase{"Replaces", {1000, 1100}, 1, 1050, ScoreType::Time, {1000, 1050}},
                    ScoreCase{"NegativeIndexAppends", {1000}, -1, 2, ScoreType::Rank, {1000, 2}}),
    [](const testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

// Indexes before the first score or past the last give 0, so a caller cannot tell an unplayed race
// from a saved score of 0.
TEST(EventDataTest, ScoresOfRacesNotPlayedAreZero) {
    EventData record;
    EXPECT_EQ(record.GetScore(0), 0);
    record.scores = {4, 2};
    EXPECT_EQ(record.GetScore(1), 2);
    EXPECT_EQ(record.GetScore(2), 0);
    EXPECT_EQ(record.GetScore(-1), 0);
}

TEST(EventDataTest, ClearDropsScoresBoardAndCarAndKeepsRanksAndPrizes) {
    EventData record;
    record.carId = 105;
    record.SetScore(0, 3, ScoreType::Time);
    // Ranks are kept in the order they were added, not sorted, so 2 stays ahead of 1.
    record.AddRank(2);
    record.AddRank(1);
    record.gold = Currency(FundType::Gold, 10);
    record.cash = Currency(FundType::Cash, 500);
    record.board = Leaderboard{};
    record.Clear();
    EXPECT_EQ(record.carId, 0);
    EXPECT_EQ(record.scoreType, 0);
    EXPECT_TRUE(record.scores.empty());
    EXPECT_FALSE(record.board);
    EXPECT_EQ(record.ranks, (std::vector<std::int32_t>{2, 1}));
    EXPECT_EQ(record.gold, Currency(FundType::Gold, 10));
    EXPECT_EQ(record.cash, Currency(FundType::Cash, 500));
}

} // namespace
