/*
 * Checks a bonus series on its own, built in memory and not loaded from content: looking up races,
 * counting progress and finding the car. Series makes one with default races under a real bonus
 * car id. Progress isn't held in the series but read from the player's saved record for that id,
 * so SaveBonusGame moves it on between two checks.
 */
#include "modes/bonus/BonusGame.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "modes/ModesFixture.h"

#include <gtest/gtest.h>

#include <memory>

using Module::Core::BonusGame;
using Module::Core::BonusRace;

namespace {

constexpr std::int32_t BonusCarId = 600001;

class BonusGameTest : public modes_test::ModesFixture {
protected:
    static std::unique_ptr<BonusGame> Series(int races, std::int32_t oldRaces = 0) {
        auto game = std::make_unique<BonusGame>();
        game->carId = BonusCarId;
        // 0 means that no other count was named, and OldRacesNum then falls back to the number of
        // races.
        game->oldRacesNum = oldRaces;
        game->races.resize(static_cast<std::size_t>(races));
        return game;
    }
};

TEST_F(BonusGameTest, ARaceOutsideTheSeriesIsANewRaceOfOneLap) {
    const auto game = Series(4);
    // The last race gets values unlike the defaults, so a lookup that stopped at the last race
    // instead of making a new one would show up. For four races, 4 is the first index outside.
    game->races[3].carPartsNum = 2;
    game->races[3].laps = 2;
    for (const int index : {4, 5, -1}) {
        const BonusRace race = game->GetRace(index);
        EXPECT_EQ(race.laps, 1) << index;
        EXPECT_EQ(race.carPartsNum, 0) << index;
        EXPECT_EQ(race.chapter, nullptr) << index;
        EXPECT_EQ(race.gameType.Get(), nullptr) << index;
    }
    EXPECT_EQ(game->GetRace(3).carPartsNum, 2);
}

TEST_F(BonusGameTest, TheOldRaceCountIsTheRacesUnlessContentNamedAnother) {
    EXPECT_EQ(Series(6)->OldRacesNum(), 6);
    EXPECT_EQ(Series(6, 4)->OldRacesNum(), 4);
    EXPECT_EQ(Series(0)->GetRacesNum(), 0);
}

TEST_F(BonusGameTest, WithoutASavedRecordTheSeriesStartsAtItsFirstRaceAndIsNotCompleted) {
    const auto game = Series(3);
    EXPECT_EQ(game->Data(), nullptr);
    EXPECT_EQ(game->GetNextRaceIndex(), 0);
    EXPECT_FALSE(game->IsCompleted());
}

TEST_F(BonusGameTest, TheNextRaceCountsTheSavedStarsWithoutTheCarAndTheLastOneCompletes) {
    const auto game = Series(3);
    // The stars differ on purpose: the next index follows the number of saved entries, not their
    // sum. Two entries give 2 of 3, and the third makes it 3, which equals the race count and
    // completes the series.
    PlayerDB::Games().SaveBonusGame(BonusCarId, 0, 3, 3);
    PlayerDB::Games().SaveBonusGame(BonusCarId, 1, 2, 3);
    ASSERT_NE(game->Data(), nullptr);
    EXPECT_FALSE(game->CarData().IsValid());
    EXPECT_EQ(game->GetNextRaceIndex(), 2);
    EXPECT_FALSE(game->IsCompleted());
    PlayerDB::Games().SaveBonusGame(BonusCarId, 2, 1, 3);
    EXPECT_EQ(game->GetNextRaceIndex(), 3);
    EXPECT_TRUE(game->IsCompleted());
}

TEST_F(BonusGameTest, ARaceIsFoundInItsSeriesByItselfNotByAnEqualCopy) {
    const auto game = Series(3);
    EXPECT_EQ(game->GetRaceIndex(game->races[2]), 2);
    // Equal in content but at another address, and the index is found by address.
    const BonusRace copy = game->races[2];
    EXPECT_EQ(game->GetRaceIndex(copy), -1);
}

TEST_F(BonusGameTest, TheCarIsTheBonusCarOfTheSeries) {
    const auto game = Series(1);
    ASSERT_NE(game->GetCar(), nullptr);
    // The car found first is remembered, so a changed id goes unnoticed here. Only the fresh
    // series below shows that a classic car isn't accepted.
    game->carId = ClassicCarId;
    EXPECT_NE(game->GetCar(), nullptr) << "kept from the first lookup";
    const auto classic = Series(1);
    classic->carId = ClassicCarId;
    EXPECT_EQ(classic->GetCar(), nullptr);
}

} // namespace
