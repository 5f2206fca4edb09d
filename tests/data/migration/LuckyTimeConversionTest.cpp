/*
 * Checks how leftover jackpot spins become a Lucky Time prize queue and how old leaderboard files
 * move into the save. MigrateLuckyTimeSpins turns totals of spins and prizes into a queue, while
 * FromJackpotData works these totals out per car from the container, the car catalogue and the
 * unplayed bonus races. The queue is built with a random generator, so the tests check counts,
 * values and sums but not the order of prizes. The last test follows one board from its file into
 * its event and then deletes the file.
 */
#include "data/migration/LuckyTimeConversion.h"

#include "../PlayerDataTest.h"
#include "MigrationFakes.h"
#include "data/migration/LegacyLeaderboards.h"
#include "data/migration/VersionSteps.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/PlayerDataContainer.h"
#include "data/settings/SaveFileDefaults.h"
#include "engine/math/Random.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace data_test {
namespace {

class LuckyTimeConversionTest : public PlayerDataTest {
protected:
    static int Count(const std::deque<JackpotReward>& queue, RewardType type) {
        return static_cast<int>(
            std::count_if(queue.begin(), queue.end(), [&](const JackpotReward& prize) { return prize.type == type; }));
    }

    MigrationCatalogue catalogue;
    FakeBonusSpins spins;
    engine::Random random{7};

private:
    // Declared after the fakes they refer to, so they are built later and destroyed earlier than
    // those fakes.
    testing_support::ScopedService<CarCatalogueServices> installedCatalogue{catalogue};
    testing_support::ScopedService<BonusSpinServices> installedSpins{spins};
};

// 500 cash becomes 2 x 300 = 600, so a small remainder is rounded up in the player's favour. The
// queue holds 2 prizes for 10 spins: it may be shorter than the spins left.
TEST_F(LuckyTimeConversionTest, SmallCashGivesTwoPrizesOf300) {
    const std::deque<JackpotReward> queue =
        LuckyTimeConversion::MigrateLuckyTimeSpins({.spins = 10, .cash = 500}, random);
    ASSERT_EQ(queue.size(), 2u);
    for (const JackpotReward& prize : queue) {
        EXPECT_EQ(prize.type, RewardType::Cash);
        EXPECT_EQ(prize.values, std::vector<std::int32_t>{300});
    }
}

TEST_F(LuckyTimeConversionTest, PostersFillingEverySpinAreSingleParts) {
    const std::deque<JackpotReward> queue =
        LuckyTimeConversion::MigrateLuckyTimeSpins({.spins = 10, .posters = 10}, random);
    ASSERT_EQ(queue.size(), 10u);
    for (const JackpotReward& prize : queue) {
        EXPECT_EQ(prize.type, RewardType::Poster);
        EXPECT_EQ(prize.values, std::vector<std::int32_t>{1});
    }
}

// Of the 20 prizes, 2 bonus games, 3 credits and 2 gold make 7, with the 6 gold packed into two
// prizes. The other 13 places are left for posters and cash, and here the cash must add up to
// exactly 10000.
TEST_F(LuckyTimeConversionTest, MixedPrizesFillEverySpinAndKeepTheCashTotal) {
    const LuckyTimeMigrate left{.spins = 20, .cash = 10000, .gold = 6, .credits = 3, .bonus = 2, .posters = 4};
    const std::deque<JackpotReward> queue = LuckyTimeConversion::MigrateLuckyTimeSpins(left, random);
    ASSERT_EQ(queue.size(), 20u);
    EXPECT_EQ(Count(queue, RewardType::BonusGame), 2);
    EXPECT_EQ(Count(queue, RewardType::Credits), 3);
    EXPECT_EQ(Count(queue, RewardType::Gold), 2);
    std::int32_t cash = 0;
    for (const JackpotReward& prize : queue) {
        cash += prize.type == RewardType::Cash ? prize.values.front() : 0;
    }
    EXPECT_EQ(cash, 10000);
}

TEST_F(LuckyTimeConversionTest, CarWithAllSpinsUsedAndPostersCollectedIsFinished) {
    // A default catalogue entry has no uncollected posters, so nothing is left to win once the
    // spins are used up. The car still gets a record, with its 60 used spins carried over.
    catalogue.cars[4] = {};
    PlayerDataContainer data;
    data.Cars.jackpotData[4].usedCollectorSpins = 60;
    data.Cars.jackpotData[4].collectorSpins = 0;
    LuckyTimeConversion::FromJackpotData(data);
    const LuckyTimeData& result = *data.Cars.luckyTimeData.Find(4);
    EXPECT_EQ(result.spins, 0);
    EXPECT_EQ(result.spinned, 60);
    EXPECT_TRUE(result.queue.empty());
}

TEST_F(LuckyTimeConversionTest, BonusRacesLeftAreSharedAcrossCars) {
    // Of these 15 unplayed races 3 become prizes. Both cars could take 3, but the first uses them
    // up and the second gets none: the count is one pool, not an allowance per car.
    spins.unplayedBonusRaces = 12 + 3;
    for (std::int32_t carId : {1, 2}) {
        catalogue.cars[carId] = {.bonusSpins = 3};
    }
    PlayerDataContainer data;
    for (std::int32_t carId : {1, 2}) {
        data.Cars.jackpotData[carId].collectorSpins = 30;
        data.Cars.jackpotData[carId].usedCollectorSpins = 30;
    }
    LuckyTimeConversion::FromJackpotData(data);
    EXPECT_EQ(Count(data.Cars.luckyTimeData.Find(1)->queue, RewardType::BonusGame), 3);
    EXPECT_EQ(Count(data.Cars.luckyTimeData.Find(2)->queue, RewardType::BonusGame), 0);
    EXPECT_EQ(data.Cars.luckyTimeData.Find(1)->spinned, 30);
}

TEST_F(LuckyTimeConversionTest, OldLeaderboardFilesAreNamedByEventIdAndMovedIntoTheEvents) {
    EXPECT_EQ(LegacyLeaderboards::FileName(7), "scrs_7.es3");
    EXPECT_EQ(LegacyLeaderboards::FileName(-3), "scrs_-3.es3");
    Leaderboard board;
    board.eventId = 7;
    board.participants.resize(2);
    // Board 7 is stored plain and board 8 encrypted, and Get reads both without being told which
    // is which. The file name decides the event: the board in file 8 still carries eventId 7.
    ASSERT_TRUE(engine::SaveFileStore({"scrs_7.es3", false, ""}).Save(LegacyLeaderboards::BoardKey, board).Succeeded());
    ASSERT_TRUE(engine::SaveFileStore({"scrs_8.es3", true, SaveFileDefaults::Instance().encryptionPassword})
                    .Save(LegacyLeaderboards::BoardKey, board)
                    .Succeeded());
    EXPECT_EQ(LegacyLeaderboards::Get(8).value_or(Leaderboard{}).participants.size(), 2u) << "the encrypted file";
    EXPECT_FALSE(LegacyLeaderboards::Get(9).has_value());

    PlayerDataContainer data;
    // Indexing creates the event. The step then finds an event without a board and fills it from
    // the file of the same id.
    data.Games.eventData[7];
    VersionSteps::Migrate_0_910(data);
    ASSERT_TRUE(data.Games.eventData.Find(7)->board.has_value());
    EXPECT_EQ(data.Games.eventData.Find(7)->board->participants.size(), 2u);
    EXPECT_TRUE(std::filesystem::exists(Folder() / "scrs_7.es3")) << "kept until the migrated save is written";
    // Deletion is a separate call because the file is the sole lasting copy of the board until the
    // migrated container is on disk.
    VersionSteps::DeleteLegacyLeaderboards(data);
    EXPECT_FALSE(std::filesystem::exists(Folder() / "scrs_7.es3"));
}

} // namespace
} // namespace data_test
