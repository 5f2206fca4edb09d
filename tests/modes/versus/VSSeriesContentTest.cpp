/*
 * Checks the authored versus series in the game's real assets, not the code that plays them. Both
 * tests walk the same list, read from the mode asset and loaded by name. A content edit that drops
 * a series, reuses a car or reorders a race's rewards fails here.
 */
#include "cars/catalogue/CarDB.h"
#include "engine/core/Json.h"
#include "engine/resources/Resources.h"
#include "modes/ModesFixture.h"
#include "modes/versus/VSGame.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using Module::Core::VSGame;
using Module::Core::VSRace;

namespace {

using VSSeriesContentTest = modes_test::ModesFixture;

// The mode asset's "games" array gives the names, and its order is kept. Without that array the
// result is empty, which the count of 14 in the first test catches.
std::vector<VSGame*> AuthoredSeries() {
    std::vector<VSGame*> series;
    const auto mode = engine::Resources::ReadAssetData("VSGameMode");
    for (const std::string& name : engine::JsonValue(*mode, "games", std::vector<std::string>{})) {
        series.push_back(engine::Resources::Load<VSGame>(name));
    }
    return series;
}

TEST_F(VSSeriesContentTest, EveryVersusCarHasOneSeriesOfItsOwn) {
    const std::vector<VSGame*> series = AuthoredSeries();
    ASSERT_EQ(series.size(), 14u);
    std::set<std::int32_t> cars;
    for (const VSGame* game : series) {
        ASSERT_NE(game, nullptr);
        EXPECT_NE(game->GetCar(), nullptr) << "no catalogue car " << game->carId;
        // insert reports false in its second value when the id is already in the set, which
        // exposes a car shared by two series.
        EXPECT_TRUE(cars.insert(game->carId).second) << "two series for car " << game->carId;
    }
}

TEST_F(VSSeriesContentTest, EveryRacePaysCreditsGoldAndCashAndTheSpinsStayWithinTheSlot) {
    for (const VSGame* game : AuthoredSeries()) {
        ASSERT_NE(game, nullptr);
        // A series without races would skip the loop below and pass unchecked.
        ASSERT_GT(game->GetRacesNum(), 0) << game->carId;
        int spins = 0;
        for (const VSRace& race : game->races) {
            spins += race.spins;
            // The size is asserted first because the next lines index the rewards by position:
            // credits, gold, cash.
            ASSERT_EQ(race.rewards.size(), 3u) << game->carId;
            EXPECT_EQ(race.rewards[0].type, FundType::Credits) << game->carId;
            EXPECT_EQ(race.rewards[1].type, FundType::Gold) << game->carId;
            EXPECT_EQ(race.rewards[2].type, FundType::Cash) << game->carId;
            EXPECT_GT(race.rewards[1].value, 0) << game->carId;
            for (const Currency& reward : race.rewards) {
                EXPECT_GE(reward.value, 0) << game->carId;
                EXPECT_GE(reward.premiumValue, 0) << game->carId;
            }
        }
        // The limit applies to the sum over all races of one series, not to a single race.
        EXPECT_LE(spins, 60) << game->carId;
    }
}

} // namespace
