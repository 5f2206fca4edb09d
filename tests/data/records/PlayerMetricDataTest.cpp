/*
 * Runs a metric record through races, scores, ad views and sessions, and checks its public fields
 * and getters after each. The record takes its time from the global UTCTime clock, so tests that
 * depend on time call SetTime before the record and again to let time pass. Two table-driven
 * suites cover the limits of the play day and of the stored scores; the plain tests cover how
 * entries stay apart.
 */
#include "data/records/PlayerMetricData.h"
#include "foundation/time/UTCTime.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t Now = 1'900'000'000;

// The two counts differ because one is read before the next race and one after. Seven hours on,
// GetPlayedToday gives 0 for two earlier races, yet a third race still brings playedToday to 3.
struct PlayDayCase {
    const char* name;
    std::int64_t sinceLastRace;
    std::int32_t playedTodayBefore;
    std::int32_t playedTodayAfter;
};

class PlayDayTest : public testing::TestWithParam<PlayDayCase> {};

// The day's count restarts after 8 hours without a race, while it already reads as none after 6.
TEST_P(PlayDayTest, ARaceContinuesOrStartsThePlayDay) {
    const PlayDayCase& c = GetParam();
    UTCTime::SetTime(Now);
    PlayerMetricData metric;
    metric.Played();
    metric.Played();
    // A non-zero mark: a race that starts a new play day sets it back to 0, one that continues the
    // day leaves the 5.
    metric.lastExtraRewardTime = 5;
    UTCTime::SetTime(Now + c.sinceLastRace);
    EXPECT_EQ(metric.GetPlayedToday(), c.playedTodayBefore);
    metric.Played();
    EXPECT_EQ(metric.playedToday, c.playedTodayAfter);
    EXPECT_EQ(metric.lastExtraRewardTime, c.playedTodayAfter == 1 ? 0 : 5);
    EXPECT_EQ(metric.totalPlayedNum, 3);
    EXPECT_EQ(metric.lastPlayedDate, Now + c.sinceLastRace);
}

// Both limits are inclusive: at 21600 seconds the count still reads 2, at 28800 the third race
// still continues the day, and one second later it starts again from 1.
INSTANTIATE_TEST_SUITE_P(PlayerMetricData, PlayDayTest,
                         testing::Values(PlayDayCase{"OneHour", 3600, 2, 3}, PlayDayCase{"SixHours", 21600, 2, 3},
                                         PlayDayCase{"SevenHours", 25200, 0, 3}, PlayDayCase{"EightHours", 28800, 0, 3},
                                         PlayDayCase{"EightHoursAndASecond", 28801, 0, 1}),
                         [](const testing::TestParamInfo<PlayDayCase>& info) { return std::string(info.param.name); });

struct ScoreCase {
    const char* name;
    std::int32_t level;
    std::int32_t score;
    bool stored;
    // Level -1 is stored under 0, so it is read back there. Level 4 is read at 3 to show that it
    // is dropped and not lowered to 3.
    std::int32_t readLevel;
};

class ScoreTest : public testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreTest, OnlyPositiveScoresOfLevelsUpToThreeAreKept) {
    const ScoreCase& c = GetParam();
    PlayerMetricData metric;
    metric.SaveTimeScore(7, 1, c.level, c.score);
    metric.SaveDriftScore(7, 1, c.level, c.score);
    EXPECT_EQ(metric.timeScores.empty(), !c.stored);
    EXPECT_EQ(metric.GetTimeScore(7, 1, c.readLevel), c.stored ? c.score : 0);
    EXPECT_EQ(metric.GetDriftScore(7, 1, c.readLevel), c.stored ? c.score : 0);
}

INSTANTIATE_TEST_SUITE_P(PlayerMetricData, ScoreTest,
                         testing::Values(ScoreCase{"Zero", 1, 0, false, 1}, ScoreCase{"Negative", 1, -5, false, 1},
                                         ScoreCase{"LevelAboveThree", 4, 900, false, 3},
                                         ScoreCase{"LevelBelowZero", -1, 900, true, 0},
                                         ScoreCase{"LevelThree", 3, 900, true, 3}),
                         [](const testing::TestParamInfo<ScoreCase>& info) { return std::string(info.param.name); });

TEST(PlayerMetricData, CarGroupsAndLevelsKeepTheirOwnLastScores) {
    PlayerMetricData metric;
    metric.SaveTimeScore(7, 1, 2, 61000);
    metric.SaveTimeScore(7, 3, 2, 58000);
    EXPECT_EQ(metric.GetTimeScore(7, 1, 2), 61000);
    EXPECT_EQ(metric.GetTimeScore(7, 3, 2), 58000);
    for (int level : {0, 1, 3}) {
        EXPECT_EQ(metric.GetTimeScore(7, 1, level), 0);
    }
    // The last score stays, better or worse.
    metric.SaveTimeScore(7, 1, 2, 65000);
    EXPECT_EQ(metric.GetTimeScore(7, 1, 2), 65000);
    EXPECT_EQ(metric.GetTimeScore(8, 1, 2), 0);
    EXPECT_EQ(metric.GetTimeScore(7, 2, 2), 0);
    EXPECT_TRUE(metric.driftScores.empty());
    // Still one entry after asking for 8, so a failed lookup adds nothing. Its two inner entries
    // are the groups 1 and 3.
    ASSERT_EQ(metric.timeScores.size(), 1u);
    EXPECT_EQ(metric.timeScores.Find(7)->size(), 2u);
}

TEST(PlayerMetricData, AdViewsAreCountedPerPlacementWithTheirTime) {
    UTCTime::SetTime(Now);
    PlayerMetricData metric;
    metric.AdViewed(AdPlacement::Fuel);
    UTCTime::SetTime(Now + 30);
    metric.AdViewed(AdPlacement::Fuel);
    metric.AdViewed(AdPlacement::GiftBox);
    EXPECT_EQ(metric.adViews.Find(AdPlacement::Fuel)->count, 2);
    // The second view replaces the time of the first, while the count goes up.
    EXPECT_EQ(metric.adViews.Find(AdPlacement::Fuel)->time, Now + 30);
    EXPECT_EQ(metric.adViews.Find(AdPlacement::GiftBox)->count, 1);
}

TEST(PlayerMetricData, SessionsAndCountersMoveOnByOne) {
    UTCTime::SetTime(Now);
    PlayerMetricData metric;
    metric.SessionStart();
    metric.SaveLastPurchaseDate();
    metric.PosterComplete();
    metric.PlayBonusGameAgain();
    metric.SessionEnd();
    EXPECT_EQ(metric.sessionNum, 1);
    EXPECT_EQ(metric.lastLoginDate, Now);
    EXPECT_EQ(metric.lastPurchaseDate, Now);
    EXPECT_EQ(metric.completedPosterNum, 1);
    EXPECT_EQ(metric.bonusPlayAgainNum, 1);
}

} // namespace
