/*
 * Checks how one running rank number is turned into a title and a sprite name when each rank in
 * the table covers several steps. The lookups use a small table filled by hand, and the last test
 * reads the shipped one, which needs the engine set up.
 */
#include "data/user/RankDB.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using Module::User::Rank;
using Module::User::RankDB;

// Numbers 1 to 3 fall in A and 4 to 7 in B, so number 4 is step 4 - 3 = 1 of B.
void FillTwoRanks(RankDB& db) {
    db.ranks = {Rank{"A", "Title A", 3}, Rank{"B", "Title B", 4}};
}

struct RankCase {
    int rankNo;
    bool found;
    const char* title;
    const char* sprite;
};

class RankLookupTest : public testing::TestWithParam<RankCase> {};

TEST_P(RankLookupTest, NumberGivesTitleAndSprite) {
    const RankCase& c = GetParam();
    RankDB db;
    FillTwoRanks(db);
    // Both start with text so that a failed lookup is seen to empty them and not just leave them
    // alone.
    std::string title = "stale";
    std::string sprite = "stale";
    EXPECT_EQ(db.TryGetRank(c.rankNo, title, sprite), c.found);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(sprite, c.sprite);
    EXPECT_EQ(db.RankExists(c.rankNo), c.found);
}

INSTANTIATE_TEST_SUITE_P(RankDB, RankLookupTest,
                         testing::Values(RankCase{1, true, "Title A", "sprite_Rank_A_01"},
                                         RankCase{3, true, "Title A", "sprite_Rank_A_03"},
                                         RankCase{4, true, "Title B", "sprite_Rank_B_01"},
                                         RankCase{7, true, "Title B", "sprite_Rank_B_04"}, RankCase{8, false, "", ""},
                                         RankCase{0, false, "", ""}, RankCase{-2, false, "", ""}));

TEST(RankDB, CountsStepsAndLooksAheadOneRank) {
    RankDB db;
    FillTwoRanks(db);
    EXPECT_EQ(db.GetRanksNum(), 7);
    std::string title;
    std::string sprite;
    // Number 3 is the last step of A, so the next one crosses into B; after 7 nothing follows.
    EXPECT_TRUE(db.TryGetNextRank(3, title, sprite));
    EXPECT_EQ(sprite, "sprite_Rank_B_01");
    EXPECT_FALSE(db.TryGetNextRank(7, title, sprite));
    EXPECT_TRUE(db.TryGetRankSprite(2, sprite));
    EXPECT_EQ(sprite, "sprite_Rank_A_02");
}

TEST(RankDB, StepsOfTenOrMoreKeepAllDigits) {
    // Steps are padded to two digits, and a step past the rank's own number of steps gives an
    // empty name.
    EXPECT_EQ((Rank{"A", "", 20}.GetSpriteName(12)), "sprite_Rank_A_12");
    EXPECT_EQ((Rank{"A", "", 3}.GetSpriteName(4)), "");
}

TEST(RankDB, AnEmptyTableHasNoRanks) {
    RankDB db;
    std::string title;
    std::string sprite;
    EXPECT_FALSE(db.TryGetRank(1, title, sprite));
    EXPECT_EQ(db.GetRanksNum(), 0);
}

class RankAssetTest : public testing_support::EngineTest {};

TEST_F(RankAssetTest, TheShippedTableCoversTheHighestRankTheGameGives) {
    // Versus rank numbers go up to 66.
    const RankDB& db = RankDB::Instance();
    EXPECT_EQ(db.GetRanksNum(), 66);
    EXPECT_TRUE(db.RankExists(66));
    EXPECT_FALSE(db.RankExists(67));
}

} // namespace
