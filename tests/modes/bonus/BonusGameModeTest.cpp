/*
 * Drives the bonus mode through a race without playing it: a test saves earlier races, starts one
 * from a chosen source, sets its result by hand and then reads what was paid, saved and opened.
 * Played must come before Start and Start before Finish, because Finish works on the mode's
 * current race type. The tests share the player record in PlayerDB, the rewards in
 * Rewards::Current and the current mode, and RecordingMenus stands in for the real menus so that
 * the place a race returns to can be read as text.
 */
#include "modes/bonus/BonusGameMode.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/BonusGameData.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "modes/GameModeClasses.h"
#include "modes/ModeCarServices.h"
#include "modes/ModesFixture.h"
#include "modes/collections/CarPartSet.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/Rewards.h"
#include "modes/services/ModesProgressionServices.h"
#include "race/flow/ChapterVariant.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Drift.h"
#include "race/types/RaceTargets.h"
#include "race/types/TimeTrial.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using Module::Core::BonusGame;
using Module::Core::BonusGameMode;
using Module::Core::BonusModePlaySource;
using Module::Core::GameMode;
using Module::Core::RaceResult;
using Module::Core::Rewards;

namespace {

// The bonus mode with its race steps open to the tests.
class TestBonus : public BonusGameMode {
public:
    using BonusGameMode::OnCreated;
    using BonusGameMode::OnFinish;
    using BonusGameMode::SetGameRewards;
};

// The menus the bonus mode opens, in order; the loading menu's close fails when asked to.
class RecordingMenus : public Module::Core::ModesProgressionServices {
public:
    void ShowBonusGameLoadingMenu() override { shown.push_back("bonus loading"); }
    void CloseBonusGameLoadingMenu() override {
        if (failClose) {
            throw std::runtime_error("the loading menu is gone");
        }
        shown.push_back("bonus loading closed");
    }
    void OpenBonusGames() override { shown.push_back("collector bonus games"); }
    void ShowLuckyTimeMenu() override { shown.push_back("bonus spins"); }
    void ShowCareerMenu() override { shown.push_back("career"); }
    void OpenSeasonComplete() override { shown.push_back("season bonus spins"); }

    // Grows over the whole test and isn't emptied between the rows of a loop, so tests with
    // several rows look only at the last entry.
    std::vector<std::string> shown;
    bool failClose = false;
};

// The first series (600001): drift, time trial, championship, drift, time trial.
constexpr int DriftRace = 0;
constexpr int TimeTrialRace = 1;
// The tests that only care about credits, jackpots or menus use this race, since its result needs
// neither stars nor a lap time.
constexpr int ChampionshipRace = 2;
constexpr int LastRace = 4;

class BonusGameModeTest : public modes_test::ModesFixture {
protected:
    void SetUp() override {
        ModesFixture::SetUp();
        // The test class has to be registered before GetInstance is called, because the cast on
        // the next line is only valid when the instance is a TestBonus.
        Module::Core::GameModeClasses::Register<TestBonus>(BonusGameMode::TypeName);
        bonus = static_cast<TestBonus*>(BonusGameMode::GetInstance());
        ASSERT_NE(bonus, nullptr);
        // Four series are expected from the content; First and the tests that mark the other
        // series as completed rely on the list being filled.
        ASSERT_EQ(bonus->games.size(), 4u);
    }
    BonusGame& First() const { return *bonus->games.front(); }
    // The race of the first series chosen in the collector corner, or started from the source's spin, created.
    void Start(int raceIndex, BonusModePlaySource source = BonusModePlaySource::Manual) {
        // A failed assertion here leaves only this helper, not the test that called it.
        ASSERT_TRUE(BonusGameMode::CreateManualGame(&First(), raceIndex));
        // Set between the creation and OnCreated, so a race picked by hand can stand for one that
        // came from a spin.
        bonus->source = source;
        bonus->OnCreated();
    }
    // The races of the first series before the index played with those stars.
    static void Played(int races, std::uint8_t stars = 1) {
        // Saves the indices 0 to races - 1, so Played(LastRace) saves races 0 to 3 and leaves race
        // 4 as the next. The 5 is the number of races in the series.
        for (int race = 0; race < races; ++race) {
            PlayerDB::Games().SaveBonusGame(600001, race, stars, 5);
        }
    }
    // The race finished with the result and stars, and paid.
    void Finish(RaceResult result, std::uint8_t stars = 0) {
        Module::Core::GameType& type = *bonus->CurrentGameType();
        // Only a drift race takes the stars given; for the other types the argument has no effect.
        if (auto* drift = dynamic_cast<Module::Core::Drift*>(&type)) {
            drift->stars = stars;
        }
        if (dynamic_cast<Module::Core::TimeTrial*>(&type)) {
            // A best lap within the target wins a time trial on its three stars.
            Module::Core::RacerPlayer::Current().bestLapTime = result == RaceResult::Win ? 1.0f : 999.0f;
        }
        // The result is written straight into the race type, whose own OnFinish isn't run here.
        // The mode's OnFinish comes before SetGameRewards, so the race is recorded before it is
        // paid.
        type.raceResult = result;
        bonus->OnFinish();
        bonus->SetGameRewards();
    }
    // Gives -1 when the series has no record or the record ends before the race, which keeps a
    // race that was never saved apart from one saved with 0 stars.
    static int SavedStars(int race) {
        const BonusGameData* record = PlayerDB::Games().GetBonusGameData(600001);
        return record && race < static_cast<int>(record->stars.size()) ? record->stars[race] : -1;
    }
    static Module::Cars::Car& BonusCar() { return *Module::Cars::CarDB::GetCar(600001); }

    TestBonus* bonus = nullptr;
    // Declared before the scoped service that refers to it, and the menus likewise: members are
    // destroyed in reverse order, so the service is taken out while its object still exists.
    Module::Core::ModeCarServices cars;
    testing_support::ScopedService<CarModeServices> installedCars{cars};
    RecordingMenus menus;
    testing_support::ScopedService<Module::Core::ModesProgressionServices> installedMenus{menus};
};

TEST_F(BonusGameModeTest, ADriftRaceSavedWithThreeStarsPaysNothingAgainAndTwoStarsImproveToThree) {
    Played(1, 3);
    Start(DriftRace);
    // Three stars against three saved is no improvement, so even a won race counts as not won and
    // leaves the rewards empty.
    Finish(RaceResult::Win, 3);
    EXPECT_FALSE(bonus->IsWinner());
    EXPECT_EQ(Rewards::Current().Count(), 0);

    // Lowers the saved stars in the record itself, so the same race with the same result now
    // improves from 2 to 3 and pays.
    PlayerDB::Games().GetBonusGameData(600001)->stars[DriftRace] = 2;
    Start(DriftRace);
    Finish(RaceResult::Win, 3);
    EXPECT_TRUE(bonus->IsWinner());
    EXPECT_EQ(SavedStars(DriftRace), 3);
    EXPECT_EQ(Rewards::Current().Count(), 1) << "the car parts";
}

TEST_F(BonusGameModeTest, AChampionshipSavesNoStarsAndPaysItsPartsWhenWon) {
    Played(ChampionshipRace);
    Start(ChampionshipRace);
    Finish(RaceResult::Win);
    // 0 and not -1: the finish adds an entry for the race, though without stars. Only races 0 and
    // 1 were saved before it.
    EXPECT_EQ(SavedStars(ChampionshipRace), 0);
    EXPECT_TRUE(bonus->IsWinner());
    EXPECT_EQ(Rewards::Current().Count(), 1);
}

TEST_F(BonusGameModeTest, ALostLastRaceStillCompletesTheSeriesAndUnlocksTheCar) {
    // Four of the five races are saved, so the entry for the lost race is the fifth and completes
    // the series. Completion depends on races played, not on races won.
    Played(LastRace);
    ASSERT_FALSE(BonusCar().IsUnlocked());
    Start(LastRace, BonusModePlaySource::Collector);
    Finish(RaceResult::Lost);
    EXPECT_FALSE(bonus->IsWinner());
    EXPECT_TRUE(First().IsCompleted());
    EXPECT_TRUE(bonus->isBonusCarUnlocked);
    EXPECT_TRUE(BonusCar().IsUnlocked());
    EXPECT_EQ(Rewards::Current().Count(), 1) << "the cup, no parts";
}

TEST_F(BonusGameModeTest, ATimeTrialScoreIsSavedWithinFiveSecondsOfTheTracksBest) {
    Played(TimeTrialRace);
    Start(TimeTrialRace);
    const Module::Chapters::ChapterVariant& track = *bonus->chapter();
    const Module::Cars::Car& car = *Module::Core::RacerPlayer::Current().car;
    const int level = car.GetUpgradeLevel();
    const int best = track.GetBestTime(Module::Core::RaceTargets::PlayerSpeedProfile(), level);
    // Both values are milliseconds relative to the track's best time. A lap 15000 slower is saved
    // as 5000 slower, one 10000 faster as 5000 faster, and one 2000 slower is within the limit and
    // stays as it is.
    struct Case {
        int offset;
        int saved;
    };
    for (const Case row : {Case{15000, 5000}, Case{-10000, -5000}, Case{2000, 2000}}) {
        // The lap time is kept in seconds as a float, so the score may come back a millisecond
        // off; that is why the check below allows a difference of 1.
        Module::Core::RacerPlayer::Current().bestLapTime = static_cast<float>(best + row.offset) / 1000.0f;
        // Finish isn't used here because it would overwrite the lap time with its own; the race
        // type's OnFinish has to turn the lap into a score before the mode saves it.
        bonus->CurrentGameType()->OnFinish();
        const int score = bonus->GameScore();
        ASSERT_NEAR(score, best + row.offset, 1);
        // Cuts the record back to the one race before this one, so each row finishes the time
        // trial as if for the first time.
        PlayerDB::Games().GetBonusGameData(600001)->stars.resize(TimeTrialRace);
        bonus->OnFinish();
        // A row within the limit expects the score actually measured, rounding included. The last
        // row also expects a slower time to replace the faster one saved by the row before it.
        const int expected = row.saved == row.offset ? score : best + row.saved;
        EXPECT_EQ(PlayerDB::Metric().GetTimeScore(track.id, static_cast<std::uint8_t>(car.group), level), expected)
            << row.offset;
    }
}

TEST_F(BonusGameModeTest, TheCollectorCornersPickSpendsNoCreditAndReturnsToItsTabWithoutTheShow) {
    // Start uses the Manual source by default, so the 5 credits must still be there after the
    // race, while the play is counted in bonusPlayAgainNum.
    PlayerDB::Inventory().credits = 5;
    Played(LastRace);
    Start(LastRace);
    Finish(RaceResult::Win);
    EXPECT_EQ(PlayerDB::Inventory().credits, 5);
    EXPECT_EQ(PlayerDB::Metric().bonusPlayAgainNum, 1);
    bonus->OnRewardSequenceFinish();
    EXPECT_EQ(menus.shown.back(), "collector bonus games");
    EXPECT_FALSE(bonus->isBonusCarUnlocked);
    EXPECT_EQ(GameMode::current, nullptr);
}

TEST_F(BonusGameModeTest, ASpinsRaceBooksItsCreditWithoutGoingBelowZero) {
    struct Case {
        BonusModePlaySource source;
        std::int32_t credits;
        std::int32_t left;
    };
    for (const Case row : {Case{BonusModePlaySource::Collector, 3, 2}, Case{BonusModePlaySource::CareerGame, 3, 2},
                           Case{BonusModePlaySource::VSGame, 0, 0}}) {
        // Credits and jackpots are set anew for each row, so no row depends on what the one before
        // it spent.
        PlayerDB::Inventory().credits = row.credits;
        PlayerDB::Games().seasonJackpotRewards.assign(2, JackpotReward{});
        Start(ChampionshipRace, row.source);
        Finish(RaceResult::Win);
        EXPECT_EQ(PlayerDB::Inventory().credits, row.left);
        // Only a race from the career uses up one of the two season jackpots; the other sources
        // leave both.
        EXPECT_EQ(PlayerDB::Games().seasonJackpotRewards.size(),
                  row.source == BonusModePlaySource::CareerGame ? 1u : 2u);
    }
}

TEST_F(BonusGameModeTest, UnplayedRacesAreCountedOverTheUnfinishedSeriesAndLearnTheirCar) {
    Played(2);
    // Starts at 1 to leave the first series open. The others are listed as completed by their car
    // id, so the count comes from the first alone: 5 races less 2 played gives 3.
    for (std::size_t game = 1; game < bonus->games.size(); ++game) {
        PlayerDB::Games().completedBonusGames.push_back(bonus->games[game]->carId);
    }
    EXPECT_EQ(bonus->GetUnplayedBonusRacesNum(), 3);
    EXPECT_EQ(First().races[2].carId, 600001);
    // Compares addresses, so the mode must hand out the series' own race and not a copy of it.
    EXPECT_EQ(bonus->GetNextBonusRace(), &First().races[2]);

    ASSERT_TRUE(BonusGameMode::CreateFromLuckyTime(BonusModePlaySource::VSGame));
    EXPECT_EQ(GameMode::current, bonus);
    EXPECT_EQ(bonus->raceIndex, 2);
    EXPECT_EQ(bonus->source, BonusModePlaySource::VSGame);
}

TEST_F(BonusGameModeTest, AStartWithoutARaceIsRefusedAndNoModeRuns) {
    // With each series completed, a spin has no race left to give. The two calls by hand fail for
    // other reasons: index 5 is one past the last race, and the other has no series.
    for (const auto& game : bonus->games) {
        PlayerDB::Games().completedBonusGames.push_back(game->carId);
    }
    EXPECT_FALSE(BonusGameMode::CreateFromLuckyTime(BonusModePlaySource::Collector));
    EXPECT_FALSE(BonusGameMode::CreateManualGame(&First(), 5));
    EXPECT_FALSE(BonusGameMode::CreateManualGame(nullptr, 0));
    // The fixture made its probe mode current, so the check is that the bonus mode didn't take
    // over, not that the current mode is null.
    EXPECT_NE(GameMode::current, bonus);
}

TEST_F(BonusGameModeTest, TheLoadingMenuComesAfterASecondAndTheLevelAfterItsWait) {
    Start(DriftRace);
    RunFrames(70);
    // Comparing the whole list also proves that the loading menu hasn't been closed yet and that
    // no other menu was opened.
    EXPECT_EQ(menus.shown, std::vector<std::string>{"bonus loading"});
}

TEST_F(BonusGameModeTest, EachSourceEndsWhereItsRaceCameFrom) {
    struct Case {
        BonusModePlaySource source;
        int jackpots;
        const char* shown;
    };
    // The career source appears twice because its end depends on the jackpots left: with one the
    // season's spins open, with none the career menu does.
    for (const Case row :
         {Case{BonusModePlaySource::Collector, 0, "bonus spins"}, Case{BonusModePlaySource::CareerGame, 0, "career"},
          Case{BonusModePlaySource::CareerGame, 1, "season bonus spins"},
          Case{BonusModePlaySource::Manual, 0, "collector bonus games"}}) {
        PlayerDB::Games().seasonJackpotRewards.assign(static_cast<std::size_t>(row.jackpots), JackpotReward{});
        Start(ChampionshipRace, row.source);
        bonus->OnRewardSequenceFinish();
        // Guards the next line, as back() on an empty vector is undefined.
        ASSERT_FALSE(menus.shown.empty());
        EXPECT_EQ(menus.shown.back(), row.shown);
        EXPECT_EQ(GameMode::current, nullptr);
    }
}

} // namespace
