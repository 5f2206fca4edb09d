/*
 * Runs bonus series races through the race core and checks what they leave behind: saved progress,
 * spent credits and spins, unlocked cars, reward packs and the unlock show. The tests first write
 * the player's earlier progress into PlayerDB, then race on the autopilot. RaceAndReload also
 * saves and boots the game again, so the checks after it read what was really stored; the last
 * test steps on through the menus instead.
 */
#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/race/GamePhase.h"
#include "data/PlayerDB.h"
#include "data/records/BonusGameData.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "game/BootGame.h"
#include "modes/bonus/BonusGameMode.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/Rewards.h"
#include "race/services/RacePresentationServices.h"
#include "support/ScopedService.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Core::BonusModePlaySource;

namespace {

constexpr std::int32_t FirstSeries = 600001;
constexpr std::int32_t SecondSeries = 600002;
constexpr std::int32_t ThirdSeries = 600003;
constexpr std::int32_t VersusCar = 500001;
constexpr int SeriesRaces = 5;
// Game frames for the rewards and the unlock show to run their course.
constexpr int ShowFrames = 1800;

class BonusRaceTest : public tools_test::FreshGame<> {
protected:
    // The bonus race to the menus after its rewards; then the game is shut down and booted again on the saved data.
    void RaceAndReload(const GameRaceSetup::BonusSeriesRace& bonus, std::int32_t carId) {
        {
            GameRace race;
            GameRaceSetup setup;
            setup.bonus = bonus;
            setup.carId = carId;
            std::string error;
            ASSERT_TRUE(race.Start(setup, error)) << error;
            ASSERT_TRUE(race.RunToFinish());
            won = race.Mode().IsWinner();
            packs = tools_test::QueuedPacks();
            tools_test::LeaveToRewards(race);
        }
        tools_test::SaveAndBootAgain();
    }
    static void Complete(std::int32_t carId) { PlayerDB::Games().completedBonusGames.push_back(carId); }
    // Saves the first races of a series as finished, counted from 0. With SeriesRaces - 1, races 0
    // to 3 are saved and the race with index 4 is the one left.
    static void Played(std::int32_t carId, int races) {
        for (int race = 0; race < races; ++race) {
            PlayerDB::Games().SaveBonusGame(carId, race, 1, SeriesRaces);
        }
    }
    static int RacesSaved(std::int32_t carId) {
        const BonusGameData* record = PlayerDB::Games().GetBonusGameData(carId);
        // A series that was never raced has no record and counts as 0 races.
        return record ? record->RaceInd() : 0;
    }

    bool won = false;
    std::vector<std::shared_ptr<Module::Core::RewardPack>> packs;
};

TEST_F(BonusRaceTest, AVersusSpinsBonusRacePaysItsPartsAndBooksTheSpin) {
    // The first two series are done: the prize plays the third's opening championship.
    Complete(FirstSeries);
    Complete(SecondSeries);
    PlayerDB::Inventory().credits = 4;
    PlayerDB::Cars().AddSpins(VersusCar, 2);
    // No series is named here, only the source of the spin. With the first two series complete,
    // the race must count for the third, whatever car is driven.
    RaceAndReload({0, 0, BonusModePlaySource::VSGame}, VersusCar);
    EXPECT_EQ(RacesSaved(ThirdSeries), 1) << "the finish is saved";
    EXPECT_EQ(PlayerDB::Inventory().credits, 3) << "the spin's credit";
    // The spins are read after the reload, so this also shows that the used one was booked in the
    // save.
    EXPECT_EQ(Module::Cars::CarDB::GetCar(VersusCar)->LuckyTime().GetSpins(), 1) << "two spins given, one used";
    ASSERT_TRUE(won) << "the autopilot wins the opening championship";
    EXPECT_TRUE(std::any_of(packs.begin(), packs.end(), [](const auto& pack) {
        return std::dynamic_pointer_cast<Module::Core::GiftBoxPack>(pack) != nullptr;
    })) << "the car parts";
}

TEST_F(BonusRaceTest, TheSeriesLastRaceUnlocksItsCar) {
    // Four of the five races are done, so the one raced next, with index 4, completes the series.
    Played(FirstSeries, SeriesRaces - 1);
    ASSERT_FALSE(Module::Cars::CarDB::GetCar(FirstSeries)->IsUnlocked());
    RaceAndReload({FirstSeries, SeriesRaces - 1, std::nullopt}, FirstSeries);
    EXPECT_TRUE(PlayerDB::Games().IsBonusGameCompleted(FirstSeries));
    EXPECT_TRUE(Module::Cars::CarDB::GetCar(FirstSeries)->IsUnlocked()) << "unlocked for free";
    EXPECT_FALSE(packs.empty()) << "the bonus races' cup";
}

// Counts the car-unlock shows the menus would play; the camera move ends at once.
class UnlockShows : public Module::Core::RacePresentationServices {
public:
    void CarUnlockMusic() override { ++shows; }
    int shows = 0;
};

TEST_F(BonusRaceTest, TheSeriesLastRaceFromABonusSpinPlaysTheCarUnlockShowAndFromTheCollectorCornerNone) {
    // Both cases finish the same series and unlock the same car. Only the way into the race
    // differs, and with it the number of shows and the phase in which the menus come to rest.
    const struct {
        const char* name;
        GameRaceSetup::BonusSeriesRace bonus;
        std::int32_t carId;
        int shows;
        Module::Core::Phase endsIn;
    } cases[] = {
        {"a versus spin", {0, 0, BonusModePlaySource::VSGame}, VersusCar, 1, Module::Core::Phase::VS_MAIN},
        {"the collector corner",
         {FirstSeries, SeriesRaces - 1, std::nullopt},
         FirstSeries,
         0,
         Module::Core::Phase::MAIN_MENU},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a fresh game, or the series completed and the car unlocked by the first
        // would carry over to the second.
        Reboot();
        Played(FirstSeries, SeriesRaces - 1);
        PlayerDB::Inventory().credits = 4;
        PlayerDB::Cars().AddSpins(VersusCar, 1);
        GameRace race;
        GameRaceSetup setup;
        setup.bonus = c.bonus;
        setup.carId = c.carId;
        std::string error;
        ASSERT_TRUE(race.Start(setup, error)) << error;
        ASSERT_TRUE(race.RunToFinish());
        UnlockShows unlockShows;
        // The counter is declared before the scoped service, so it outlives its installation. It
        // is in place before the race is left, so a show played too early is counted as well.
        const testing_support::ScopedService<Module::Core::RacePresentationServices> installed{unlockShows};
        tools_test::LeaveToRewards(race);
        EXPECT_EQ(unlockShows.shows, 0) << "no show before the rewards";
        // Stops as soon as the expected phase is reached. If it never is, the loop ends after
        // ShowFrames steps and the phase check below fails.
        for (int frame = 0; frame < ShowFrames && race.GamePhase() != c.endsIn; ++frame) {
            race.Step();
        }
        EXPECT_EQ(unlockShows.shows, c.shows);
        EXPECT_EQ(race.GamePhase(), c.endsIn);
        EXPECT_TRUE(Module::Cars::CarDB::GetCar(FirstSeries)->IsUnlocked());
    }
}

} // namespace
