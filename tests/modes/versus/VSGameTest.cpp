/*
 * Checks the rules of a versus series on a game built by hand: progress in percent, which jackpot
 * races still count, access by race index and rank races. The results depend on the game's own
 * races and also on the player's data, such as won races, completed series, the car's remaining
 * spins and the rank. These are therefore set before the game is asked.
 */
#include "modes/versus/VSGame.h"
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerProfileData.h"
#include "data/user/RankDB.h"
#include "modes/ModesFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using Module::Core::VSGame;
using Module::Core::VSRace;

namespace {

class VSGameTest : public modes_test::ModesFixture {
protected:
    // A series of the classic car with the races' spins and jackpot flags.
    static std::unique_ptr<VSGame> Series(int races) {
        auto game = std::make_unique<VSGame>();
        game->carId = ClassicCarId;
        game->races.resize(static_cast<std::size_t>(races));
        return game;
    }
    static void Won(int races) { PlayerDB::Games().vsRaces[ClassicCarId] = races; }
    // Spins the car has still to give.
    static void RemainingSpins(int spins) {
        Module::Cars::Car& car = OwnedCar(ClassicCarId, 100);
        LuckyTimeData& luckyTime = car.LuckyTime();
        luckyTime.spins = 0;
        luckyTime.spinned = 0;
        // With nothing spun yet, GetRemainingSpins gives the car's full number. Counting all but
        // the wanted spins as used leaves exactly those, whatever the full number is.
        luckyTime.spinned = luckyTime.GetRemainingSpins() - spins;
    }
};

TEST_F(VSGameTest, ProgressIsTheWonShareRoundedUpAndAFullSeriesIsAHundred) {
    OwnedCar(ClassicCarId, 100);
    struct Row {
        int races;
        int won;
        bool complete;
        int percent;
    };
    // One win of three is 33.3 percent and becomes 34. A completed series shows 100 even though
    // only 2 of 7 wins are recorded.
    for (const Row& row :
         std::vector<Row>{{10, 3, false, 30}, {3, 1, false, 34}, {7, 2, true, 100}, {5, 0, false, 0}}) {
        auto game = Series(row.races);
        Won(row.won);
        PlayerDB::Games().completedVSGames.clear();
        if (row.complete) {
            PlayerDB::Games().CompleteVSGame(ClassicCarId);
        }
        EXPECT_EQ(game->GetProgressPercent(), row.percent) << row.won << " of " << row.races;
    }
}

TEST_F(VSGameTest, ProgressIsNothingWithoutTheCarOrRaces) {
    auto game = Series(4);
    game->carId = 30002;
    // Two wins of four would be 50 percent, but the test adds no car with this id, so the wins
    // don't count.
    PlayerDB::Games().vsRaces[game->carId] = 2;
    EXPECT_EQ(game->GetProgressPercent(), 0);
    EXPECT_EQ(Series(0)->GetProgressPercent(), 0);
}

TEST_F(VSGameTest, JackpotRacesAreMarkedFromTheLastWhileTheSpinsLast) {
    struct Row {
        int remaining;
        std::vector<int> jackpotRaces;
        std::vector<int> spins;
        std::vector<bool> marked;
    };
    // The spins are handed out from the last race backwards. With 15 left, race 2 takes 10, and
    // the remaining 5 don't cover race 0. Having exactly as many spins as the race needs is not
    // enough, as the row with 10 shows.
    const std::vector<Row> rows{
        {15, {2}, {0, 0, 10}, {false, false, true}},
        {15, {0, 2}, {10, 0, 10}, {false, false, true}},
        {10, {0, 2}, {10, 0, 10}, {false, false, false}},
        {40, {1, 4}, {0, 10, 0, 0, 10, 5}, {false, true, false, false, true, false}},
    };
    for (const Row& row : rows) {
        auto game = Series(static_cast<int>(row.spins.size()));
        for (std::size_t i = 0; i < row.spins.size(); ++i) {
            game->races[i].spins = row.spins[i];
            // Each flag starts as true, so the check has to clear it on races that don't qualify
            // and not merely set it on those that do.
            game->races[i].IsJackpot = true;
        }
        for (int index : row.jackpotRaces) {
            game->races[static_cast<std::size_t>(index)].jackpot = true;
        }
        RemainingSpins(row.remaining);
        game->CheckJackpotRaces();
        std::vector<bool> marked;
        for (const VSRace& race : game->races) {
            marked.push_back(race.IsJackpot);
        }
        EXPECT_EQ(marked, row.marked) << row.remaining << " spins left";
    }
}

TEST_F(VSGameTest, ARaceOutsideTheSeriesIsAnEmptyTwoLapRace) {
    auto game = Series(2);
    // Race 0 gets values of its own, so an index outside the series that was answered with an
    // existing race would be noticed.
    game->races[0].upgradeLevel = 2;
    game->races[0].rewards = {Currency(FundType::Credits, 1)};
    // These are the nearest indices outside a series of two, one on each side.
    for (int index : {-1, 2}) {
        const VSRace race = game->GetRace(index);
        EXPECT_EQ(race.Laps(), 2);
        EXPECT_EQ(race.upgradeLevel, 0);
        EXPECT_TRUE(race.rewards.empty());
    }
    EXPECT_EQ(game->GetRace(0).upgradeLevel, 2);
}

TEST_F(VSGameTest, NoRaceIsARankRaceOnceTheRankTableIsDone) {
    VSRace race;
    race.rankRace = true;
    PlayerDB::User().rank = 0;
    EXPECT_TRUE(race.IsRankRace());
    // A rank equal to the number of ranks means the table is done, and the race's own flag no
    // longer matters.
    PlayerDB::User().rank = Module::User::RankDB::Instance().GetRanksNum();
    EXPECT_FALSE(race.IsRankRace());
}

TEST_F(VSGameTest, TheJackpotListNamesEachJackpotRaceWithItsSpinsAndFirstAmount) {
    auto game = Series(3);
    game->races[1].jackpot = true;
    game->races[1].spins = 4;
    game->races[1].rewards = {Currency(FundType::Credits, 2)};
    game->races[2].jackpot = true;
    const auto jackpots = game->GetJackpotRaces();
    ASSERT_EQ(jackpots.size(), 2u);
    // The key is the race's index, and the pair holds its spins and the amount of its first
    // reward.
    EXPECT_EQ(jackpots.at(1), std::make_pair(4, 2));
    // A jackpot race without rewards is still listed, with 0 as its amount.
    EXPECT_EQ(jackpots.at(2), std::make_pair(0, 0));
}

} // namespace
