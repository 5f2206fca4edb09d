/*
 * Checks how a rival gets its rank, level, joker lap, experience and car upgrade level. The
 * fixture puts the player at level 10 and rank 20 as the point of reference, and the tests fill
 * rivals from a leaderboard entry, from a bare name or by calling one step. Where values are drawn
 * at random, the draw is repeated and the range or the set of values is checked. That a rival has
 * skipped the joker lap is remembered across rivals until ResetStatics.
 */
#include "race/racers/RacerRival.h"

#include "data/settings/DefaultSettings.h"
#include "race/racers/RaceFixture.h"
#include "race/racers/RacerPlayer.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <vector>

using Module::Core::Difficulty;
using Module::Core::RacerPlayer;
using Module::Core::RacerRival;

namespace {

class RacerRivalTest : public race_test::RaceFixture {
protected:
    void SetUp() override {
        // The base set-up starts the engine afresh, so the player's values are written after it.
        RaceFixture::SetUp();
        RacerPlayer& player = RacerPlayer::Current();
        player.level = 10;
        player.rankNum = 20;
    }

    static EventParticipant Entry(int level) {
        EventParticipant entry;
        entry.carId = ClassicCarId;
        entry.level = level;
        entry.username = "Orla Venn";
        return entry;
    }
};

// The bounds are inclusive offsets from the player, not absolute values. Levels -1 to 3 stand for
// 9 to 13 beside a player of level 10.
struct LevelCase {
    Difficulty difficulty;
    int rankMin, rankMax;
    int levelMin, levelMax;
};

class SetLevelTest : public RacerRivalTest, public ::testing::WithParamInterface<LevelCase> {};

// Many draws reach every value of the range and never its upper end.
TEST_P(SetLevelTest, DrawsAroundThePlayerWithAnExclusiveUpperEnd) {
    const LevelCase& row = GetParam();
    RacerRival rival;
    rival.difficulty = row.difficulty;
    std::set<int> ranks;
    std::set<int> levels;
    // The widest range has ten values, so 400 draws all but surely reach both of its ends.
    for (int i = 0; i < 400; ++i) {
        rival.SetLevel();
        ranks.insert(rival.rankNum - 20);
        levels.insert(rival.level - 10);
    }
    EXPECT_EQ(*ranks.begin(), row.rankMin);
    EXPECT_EQ(*ranks.rbegin(), row.rankMax);
    EXPECT_EQ(*levels.begin(), row.levelMin);
    EXPECT_EQ(*levels.rbegin(), row.levelMax);
}

// Easy lies wholly below the player and the two hardest wholly above. Medium keeps the player's
// rank and varies only the level.
INSTANTIATE_TEST_SUITE_P(Difficulties, SetLevelTest,
                         ::testing::Values(LevelCase{Difficulty::Easy, -2, -1, -4, -1},
                                           LevelCase{Difficulty::Medium, 0, 0, -1, 3},
                                           LevelCase{Difficulty::Hard, 1, 2, 5, 9},
                                           LevelCase{Difficulty::Imposible, 4, 7, 10, 19}));

TEST_F(RacerRivalTest, OnlyOneRivalOfARaceSkipsTheJokerLapAndNoneInAHardRace) {
    mode.rallycross = true;
    int skipped = 0;
    std::vector<std::unique_ptr<RacerRival>> field;
    for (int i = 0; i < 200; ++i) {
        RacerRival& rival = *field.emplace_back(std::make_unique<RacerRival>());
        rival.SetRacerData(Entry(5));
        // Minus one means that no lap is forced. The first rival to draw it uses up the race's one
        // skip, so the other 199 get a lap.
        skipped += rival.forceUseJokerPathInLap == -1 ? 1 : 0;
    }
    EXPECT_EQ(skipped, 1);
    field.clear();
    // Without this the skip used up above would by itself keep later rivals from skipping, and the
    // hard race would prove nothing.
    RacerRival::ResetStatics();
    mode.hard = true;
    for (int i = 0; i < 200; ++i) {
        RacerRival rival;
        rival.SetRacerData(Entry(5));
        ASSERT_GE(rival.forceUseJokerPathInLap, 0);
        // Laps are counted from zero, so three laps allow 0, 1 and 2.
        ASSERT_LT(rival.forceUseJokerPathInLap, mode.laps);
    }
}

TEST_F(RacerRivalTest, WithOneTargetLapALeaderboardRivalsJokerLapIsTheFirst) {
    mode.laps = 1;
    // A hard race rules out the skip, which leaves 0 as the only lap below a target of one.
    mode.hard = true;
    RacerRival first;
    first.SetRacerData(Entry(5));
    RacerRival second;
    second.SetRacerData(Entry(5));
    EXPECT_EQ(first.forceUseJokerPathInLap, 0);
    EXPECT_EQ(second.forceUseJokerPathInLap, 0);
}

TEST_F(RacerRivalTest, AGeneratedRallycrossRivalOfOneLapIsNeverForcedOntoTheJokerPath) {
    mode.rallycross = true;
    mode.laps = 1;
    RacerRival rival;
    // The overload that takes a name makes a generated rival. With one lap it leaves the joker lap
    // at -1, and DetermineForceUseJokerPath then answers no.
    rival.SetRacerData(std::string("Ilse Marrow"));
    EXPECT_EQ(rival.forceUseJokerPathInLap, -1);
    EXPECT_EQ(rival.username, "Ilse Marrow");
    EXPECT_FALSE(rival.DetermineForceUseJokerPath());
}

TEST_F(RacerRivalTest, LowExperienceIsRaisedToTheFloorInStepsOfFive) {
    std::set<std::int64_t> seen;
    RacerRival rival;
    for (int i = 0; i < 300; ++i) {
        // Set again on each pass because SetXPAndAvatar may write the level as well as read it.
        rival.level = 1;
        rival.SetXPAndAvatar();
        ASSERT_GE(rival.xp, 1300);
        ASSERT_LE(rival.xp, 1800);
        ASSERT_EQ(rival.xp % 5, 0);
        seen.insert(rival.xp);
    }
    // Steps of five from 1300 to 1800 allow 101 values, so more than 50 different ones show a
    // spread and not a fixed floor.
    EXPECT_GT(seen.size(), 50u);
}

TEST_F(RacerRivalTest, ALevelOutsideOneTo999IsClamped) {
    RacerRival rival;
    rival.level = 0;
    rival.SetXPAndAvatar();
    EXPECT_EQ(rival.level, 1);
    rival.level = 1000;
    rival.SetXPAndAvatar();
    EXPECT_EQ(rival.level, 999);
    RacerRival fromBoard;
    fromBoard.SetRacerData(Entry(5000));
    EXPECT_EQ(fromBoard.level, 999);
    // The experience is measured against the ramp at 1000, one above the clamped level, and may
    // lie at most 999 below it.
    EXPECT_GE(fromBoard.xp, DefaultSettings::GetXpRamp(1000) - 999);
}

TEST_F(RacerRivalTest, ARankMatchRivalOfALevelOnePlayerIsLevelTwo) {
    mode.rankMatch = true;
    RacerPlayer::Current().level = 1;
    // Repeated to show that no draw gives another level.
    for (int i = 0; i < 20; ++i) {
        RacerRival rival;
        rival.SetRacerData(std::string("Tam Quill"));
        EXPECT_EQ(rival.level, 2);
    }
}

struct UpgradeCase {
    int playerLevel;
    int required;
    Difficulty difficulty;
    int expected;
};

class UpgradeLevelTest : public RacerRivalTest, public ::testing::WithParamInterface<UpgradeCase> {};

TEST_P(UpgradeLevelTest, FollowsThePlayersCarAndTheRequiredLevel) {
    RacerPlayer::Current().carUpgradeLevel = GetParam().playerLevel;
    mode.requiredLevel = GetParam().required;
    RacerRival rival;
    rival.difficulty = GetParam().difficulty;
    rival.SetCarUpgradeLevel();
    EXPECT_EQ(rival.carUpgradeLevel, GetParam().expected);
}

// With the player at 3 and 2 required, Easy follows the requirement down to 2 while Hard keeps 3.
// A player at 1 is lifted to the required 2. The requirements -1 and 5 end at 0 and 3, so the
// results stay within that range.
INSTANTIATE_TEST_SUITE_P(
    Levels, UpgradeLevelTest,
    ::testing::Values(UpgradeCase{3, 3, Difficulty::Easy, 3}, UpgradeCase{3, 2, Difficulty::Easy, 2},
                      UpgradeCase{3, 2, Difficulty::Hard, 3}, UpgradeCase{1, 2, Difficulty::Hard, 2},
                      UpgradeCase{0, -1, Difficulty::Easy, 0}, UpgradeCase{0, 5, Difficulty::Easy, 3}));

} // namespace
