/*
 * Exercises the rating question, server operations, hints and tutorial of PlayerMiscData, then the
 * log record and the order of leaderboard entries. Tests on MiscTest get a fresh record and a
 * clock fixed at Now, so expected times can be written as offsets from it. The rating counter
 * belongs to the class and not to a record, which is why the fixture resets it around each test.
 */
#include "data/records/PlayerMiscData.h"
#include "data/records/LeaderboardEntry.h"
#include "data/records/PlayerLogData.h"
#include "foundation/time/UTCTime.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t Now = 1'900'000'000;

class MiscTest : public testing::Test {
protected:
    void SetUp() override {
        UTCTime::SetTime(Now);
        // Static, so a new record does not clear it: the races set by one rating case would
        // otherwise be seen by the next test.
        PlayerMiscData::rateCounter = 0;
    }
    void TearDown() override { PlayerMiscData::rateCounter = 0; }
    PlayerMiscData misc;
};

struct RateCase {
    const char* name;
    std::uint8_t stars;
    std::int16_t races;
    std::int64_t askAfter; // askFeedbackTime relative to now; 0 keeps it unset
    bool ask;
};

class RateUsTest : public MiscTest, public testing::WithParamInterface<RateCase> {};

TEST_P(RateUsTest, AskedFromTheSecondRaceUntilRatedAndNotWhilePostponed) {
    const RateCase& c = GetParam();
    misc.feedbackStars = c.stars;
    PlayerMiscData::rateCounter = c.races;
    // With five races and no stars, a time of Now + 1 holds the question back and Now - 1 lets it
    // through.
    misc.askFeedbackTime = c.askAfter == 0 ? 0 : Now + c.askAfter;
    EXPECT_EQ(misc.ShouldAskRateUs(), c.ask);
}

INSTANTIATE_TEST_SUITE_P(PlayerMiscData, RateUsTest,
                         testing::Values(RateCase{"FirstRace", 0, 1, 0, false}, RateCase{"SecondRace", 0, 2, 0, true},
                                         RateCase{"Rated", 4, 5, 0, false}, RateCase{"Postponed", 0, 5, 1, false},
                                         RateCase{"PostponedUntilNow", 0, 5, 0, true},
                                         RateCase{"PostponementPassed", 0, 5, -1, true}),
                         [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

// Both delays run from the current time and do not add up: the clock stands still, and the second
// refusal gives Now + 15 * 86400, without the two days of the first.
TEST_F(MiscTest, ARefusalPostponesTwoDaysThenFifteenDays) {
    misc.FeedbackRejected();
    EXPECT_EQ(misc.askFeedbackTime, Now + 172800);
    misc.FeedbackRejected();
    EXPECT_EQ(misc.askFeedbackTime, Now + 1296000);
}

TEST_F(MiscTest, AServerOperationCountsAsDoneOnlyUnderTheSameVersion) {
    EXPECT_FALSE(misc.IsModifiedOperationDone({3, 1420}));
    misc.SetModifiedOperationDone(3, 1420);
    EXPECT_TRUE(misc.IsModifiedOperationDone({3, 1420}));
    EXPECT_FALSE(misc.IsModifiedOperationDone({3, 1410}));
    EXPECT_FALSE(misc.IsModifiedOperationDone({4, 1420}));
    // Marking operation 3 again replaces its version, so 1420 no longer counts as done once 1430
    // is recorded.
    misc.SetModifiedOperationDone(3, 1430);
    EXPECT_FALSE(misc.IsModifiedOperationDone({3, 1420}));
}

// A times of 0 still allows one showing: it is required after none and no longer after one. With
// 2, it is required after one showing and stops after two.
struct HintCase {
    int shownBefore;
    std::int8_t times;
    bool required;
};

class RequiredActionTest : public MiscTest, public testing::WithParamInterface<HintCase> {};

TEST_P(RequiredActionTest, AHintIsShownUntilItReachesItsCount) {
    const HintCase& c = GetParam();
    for (int i = 0; i < c.shownBefore; ++i) {
        misc.RequiredActionDone(8);
    }
    // Starts at a value no count can have, so the check below also shows that the call wrote the
    // number, even when that number is 0.
    std::int32_t shown = -1;
    EXPECT_EQ(misc.IsRequiredAction(8, c.times, shown), c.required);
    EXPECT_EQ(shown, c.shownBefore);
}

INSTANTIATE_TEST_SUITE_P(PlayerMiscData, RequiredActionTest,
                         testing::Values(HintCase{0, 0, true}, HintCase{1, 0, false}, HintCase{1, 2, true},
                                         HintCase{2, 2, false}));

TEST_F(MiscTest, TutorialProgressStepsUpToDone) {
    EXPECT_FALSE(misc.IsTutorialComplete());
    misc.TutorialProgressComplete();
    misc.TutorialProgressComplete();
    EXPECT_EQ(misc.GetTutorialProgress(), TutorialProgress::CreateProfile);
    EXPECT_FALSE(misc.IsTutorialComplete());
    misc.TutorialProgressComplete();
    EXPECT_TRUE(misc.IsTutorialComplete());
    // One step more on a finished tutorial must leave the progress at tutorialProgressCount and
    // not run past it.
    misc.TutorialProgressComplete();
    EXPECT_EQ(static_cast<int>(misc.GetTutorialProgress()), PlayerMiscData::tutorialProgressCount);
    // Moves back to an unfinished step first, so that SkipTutorial has something to complete.
    misc.SetTutorialProgress(TutorialProgress::Rewards);
    misc.SkipTutorial();
    EXPECT_TRUE(misc.IsTutorialComplete());
}

TEST_F(MiscTest, OldPlayersGetNoFirstFreeSpins) {
    EXPECT_TRUE(misc.IsFirstLuckyTimeSpin());
    misc.tutorialNoFirstSpins = true;
    EXPECT_FALSE(misc.IsFirstLuckyTimeSpin());
    // Cleared so that only tutorialVsPlay can refuse the spin below.
    misc.tutorialNoFirstSpins = false;
    misc.tutorialVsPlay = true;
    EXPECT_TRUE(misc.IsOldPlayer());
    EXPECT_FALSE(misc.IsFirstLuckyTimeSpin());
}

// Not each tutorial flag is cleared: tutorialGiftBox outlives the reset, as does the rating.
TEST_F(MiscTest, ResetStartsTheTutorialAgainAndKeepsTheRest) {
    misc.TutorialEnd();
    misc.tutorialLivery = true;
    misc.tutorialPathToGlory = true;
    misc.tutorialGiftBox = true;
    misc.feedbackStars = 5;
    misc.Reset();
    EXPECT_EQ(misc.GetTutorialProgress(), TutorialProgress::Cinematic);
    EXPECT_FALSE(misc.tutorialLivery);
    EXPECT_FALSE(misc.tutorialPathToGlory);
    EXPECT_TRUE(misc.tutorialGiftBox);
    EXPECT_EQ(misc.feedbackStars, 5);
}

TEST(PlayerLogData, KeepsAtMostThirtyOneReportsAndTheLastIsAlwaysTheLatest) {
    UTCTime::SetTime(Now);
    PlayerLogData log;
    // Fills the log exactly to its limit, with "report 30" in the last place.
    for (int i = 0; i < 31; ++i) {
        log.AddLog("auto", "report " + std::to_string(i));
    }
    ASSERT_EQ(log.logs.size(), 31u);
    UTCTime::SetTime(Now + 5);
    log.AddLog("Save@PlayerDB", "latest");
    ASSERT_EQ(log.logs.size(), 31u);
    EXPECT_EQ(log.logs.back().msg, "latest");
    EXPECT_EQ(log.logs.back().location, "Save@PlayerDB");
    EXPECT_EQ(log.logs.back().date, Now + 5);
    // The new report took the place of "report 30" alone; the earlier ones were not shifted.
    EXPECT_EQ(log.logs[29].msg, "report 29");
    // On a full log an empty message must be turned away before the last place is overwritten, or
    // "latest" would be lost.
    log.AddLog("auto", "");
    EXPECT_EQ(log.logs.back().msg, "latest");
}

TEST(PlayerLogData, AnEmptyMessageAddsNothing) {
    PlayerLogData log;
    log.AddLog("auto", "");
    EXPECT_TRUE(log.logs.empty());
}

TEST(LeaderboardEntry, ComparesByScoreLowerFirst) {
    LeaderboardEntry low;
    low.score = 10;
    LeaderboardEntry high;
    high.score = 20;
    EXPECT_LT(low.CompareTo(high), 0);
    EXPECT_GT(high.CompareTo(low), 0);
    EXPECT_EQ(low.CompareTo(low), 0);
}

} // namespace
