#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/LuckyTimeSettings.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "game/BootGame.h"
#include "modes/GameMode.h"
#include "modes/collections/TrophySet.h"
#include "modes/rewards/CollectionReward.h"
#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/RewardSaveForm.h"
#include "modes/rewards/Rewards.h"
#include "modes/versus/VSGame.h"
#include "modes/versus/VSGameMode.h"
#include "race/flow/ChapterDB.h"
#include "race/racers/Racer.h"
#include "race/services/RaceHudServices.h"
#include "race/types/GameType.h"
#include "support/LogCapture.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

using Module::Cars::GameRace;
using Module::Cars::GameRaceSetup;
using Module::Core::Phase;
using Module::Core::Rewards;

namespace {

// What the player keeps of a race: the wallet, the waiting packs as they are saved, and the progress.
struct Kept {
    std::int32_t cash = 0;
    std::int32_t gold = 0;
    std::int32_t credits = 0;
    std::vector<std::string> packs;
    std::int64_t xp = 0;
    std::int32_t rank = 0;
    friend bool operator==(const Kept&, const Kept&) = default;
};

Kept Keep() {
    Kept kept;
    const PlayerInventoryData& wallet = PlayerDB::Inventory();
    kept.cash = wallet.cash;
    kept.gold = wallet.gold;
    kept.credits = wallet.credits;
    for (const auto& pack : Rewards::Current().Packs()) {
        kept.packs.push_back(Module::Core::RewardSaveForm::Write(*pack).dump());
    }
    kept.xp = PlayerDB::User().xp;
    kept.rank = PlayerDB::User().rank;
    return kept;
}

class ModeRaceEndTest : public tools_test::FreshGame<> {
protected:
    // The race on the autopilot to its finish, then the finish menu's button and the menus up to the phase; the
    // check looks at the game there, before the race is taken down.
    void RaceToRewards(const GameRaceSetup& setup, Phase until = Phase::GAME_OVER_REWARDS,
                       const std::function<void()>& atMenus = {}) {
        GameRace race;
        std::string error;
        ASSERT_TRUE(race.Start(setup, error)) << error;
        ASSERT_TRUE(race.RunToFinish());
        result = race.Outcome()->result;
        rankUp = race.Mode().showRankUp;
        race.LeaveToMenus();
        for (int frame = 0; frame < MenuFrames && race.GamePhase() != until; ++frame) {
            race.Step();
        }
        EXPECT_EQ(race.GamePhase(), until);
        if (atMenus) {
            atMenus();
        }
    }
    // Saves, shuts the game down and boots it on the saved data; what was kept must be kept.
    static void SaveAndReloadKeeping(const Kept& kept) {
        PlayerDB::Save(true, "test");
        PlayerDB::Flush("test");
        ShutdownGame();
        BootGame();
        const Kept reloaded = Keep();
        EXPECT_EQ(reloaded.packs, kept.packs) << "the packs come back as saved";
        EXPECT_EQ(reloaded, kept) << "the wallet and the progress come back as saved";
    }
    // The packs as they wait, saved and reloaded; then claimed, saved and reloaded.
    void ClaimSavedAndReloaded() {
        SaveAndReloadKeeping(Keep());
        Rewards::ClaimInBackground();
        const Kept claimed = Keep();
        EXPECT_TRUE(claimed.packs.empty());
        SaveAndReloadKeeping(claimed);
    }

    // The versus series of a classic car, its car upgraded above every race's level so that the rival is easy.
    static GameRaceSetup VersusRace(int racesWon) {
        PlayerDB::Games().vsRaces[VersusCar] = racesWon;
        // Each race won so far paid its spins.
        if (const int spins = racesWon * SpinsPerRace; spins > 0) {
            PlayerDB::Cars().AddSpins(VersusCar, spins);
        }
        GameRaceSetup setup;
        setup.versusSeries = true;
        setup.carId = VersusCar;
        setup.carLevel = TopLevel;
        return setup;
    }
    template <typename Pack> static bool Queued() {
        const auto& packs = Rewards::Current().Packs();
        return std::any_of(packs.begin(), packs.end(),
                           [](const auto& pack) { return std::dynamic_pointer_cast<Pack>(pack) != nullptr; });
    }

    static int QueuedTrophies(std::int32_t collectionId) {
        int count = 0;
        for (const auto& pack : Rewards::Current().Packs()) {
            if (!pack->rewards) {
                continue;
            }
            for (const auto& reward : *pack->rewards) {
                const auto* trophy = dynamic_cast<const Module::Core::CollectionReward*>(reward.get());
                count += trophy && trophy->isTrophy && trophy->collectionId == collectionId ? 1 : 0;
            }
        }
        return count;
    }

    static constexpr int MenuFrames = 600;
    static constexpr std::int32_t VersusCar = 30001;
    static constexpr int TopLevel = 3;
    static constexpr int SpinsPerRace = 4;
    static constexpr int TutorialVariant = 1100;
    static constexpr std::int32_t TutorialRival = 30002;
    Module::Core::RaceResult result = Module::Core::RaceResult::Draw;
    bool rankUp = false;
};

TEST_F(ModeRaceEndTest, AFreeRaceIsPaidAndItsPayIsKeptClaimedSavedAndReloaded) {
    const Kept before = Keep();
    RaceToRewards(GameRaceSetup{}, Phase::MAIN_MENU);
    const Kept paid = Keep();
    EXPECT_GT(paid.xp, before.xp);
    ASSERT_FALSE(paid.packs.empty()) << "the free race pays its cash";
    ClaimSavedAndReloaded();
    EXPECT_GT(PlayerDB::Inventory().cash, before.cash);
}

TEST_F(ModeRaceEndTest, AWonVersusRankRaceRanksUpPaysADoubleBoxAndSpinsAndOpensTheBonusSlots) {
    // The fifth race is a rank race and a jackpot race.
    const GameRaceSetup setup = VersusRace(4);
    const std::int32_t rank = PlayerDB::User().rank;
    const std::int32_t spins = PlayerDB::Cars().GetLuckyTimeData(VersusCar).GetSpins();
    RaceToRewards(setup);
    ASSERT_EQ(result, Module::Core::RaceResult::Win);
    EXPECT_TRUE(rankUp);
    EXPECT_EQ(PlayerDB::User().rank, rank + 1);
    EXPECT_TRUE(Queued<Module::Core::DoubleGiftBox>()) << "a rank race pays a double gift box";
    EXPECT_EQ(PlayerDB::Cars().GetLuckyTimeData(VersusCar).GetSpins(), spins + SpinsPerRace);
    ASSERT_NE(LuckyTimeSettings::car, nullptr) << "the jackpot race opens the bonus slots";
    EXPECT_EQ(LuckyTimeSettings::car->id, VersusCar);
    ClaimSavedAndReloaded();
    EXPECT_EQ(PlayerDB::Games().GetVSRaceInd(VersusCar), 5) << "the next run is the sixth race";
}

TEST_F(ModeRaceEndTest, TheSeriesLastRaceGivesTheCupOnceAndTheNextRunRepeatsTheSeries) {
    bool repeatRunReady = false;
    RaceToRewards(VersusRace(14), Phase::VS_MAIN, [&] {
        const Module::Core::VSGameMode* versus = Module::Core::VSGameMode::GetInstance();
        repeatRunReady = versus && Module::Core::GameMode::current == versus && versus->isCompletedGame;
    });
    ASSERT_EQ(result, Module::Core::RaceResult::Win);
    EXPECT_TRUE(PlayerDB::Games().IsVSGameComplete(VersusCar));
    EXPECT_TRUE(repeatRunReady) << "the next run of the series is made ready as a repeat";
    const Module::Collections::Trophy* cup = Module::Collections::TrophySet::Instance().VSRacesCompleteCup();
    ASSERT_NE(cup, nullptr);
    EXPECT_EQ(QueuedTrophies(cup->id), 1) << "the all-races cup is queued once";
    ClaimSavedAndReloaded();
}

TEST_F(ModeRaceEndTest, AVersusRaceListingOnlyCreditsAndGoldPaysThoseAndSaysTheCashIsMissing) {
    // The fifth race, whose jackpot opens the bonus slots after the rewards.
    const GameRaceSetup setup = VersusRace(4);
    Module::Core::VSGame* series = Module::Core::VSGameMode::GetInstance()->GetVSGame(VersusCar);
    ASSERT_NE(series, nullptr);
    series->races[4].rewards.resize(2);
    const testing_support::LogCapture log;
    RaceToRewards(setup);
    ASSERT_EQ(result, Module::Core::RaceResult::Win);
    EXPECT_TRUE(log.Contains("lists no cash reward"));
    // A rank race pays in a double box; the player's own is the regular one.
    const Module::Core::DoubleGiftBox* box = nullptr;
    for (const auto& pack : Rewards::Current().Packs()) {
        box = box ? box : dynamic_cast<const Module::Core::DoubleGiftBox*>(pack.get());
    }
    ASSERT_TRUE(box && box->regular && box->regular->rewards);
    int currencies = 0;
    for (const auto& reward : *box->regular->rewards) {
        if (const auto* paid = dynamic_cast<const Module::Core::CurrencyReward*>(reward.get())) {
            EXPECT_NE(paid->currency.type, FundType::Cash) << "no cash beyond the listed entries";
            ++currencies;
        }
    }
    EXPECT_EQ(currencies, 2) << "the credits and the gold";
}

// The amounts of the currencies a pack holds, by kind.
std::map<FundType, std::int32_t> Amounts(const Module::Core::RewardPack& pack) {
    std::map<FundType, std::int32_t> amounts;
    if (pack.rewards) {
        for (const auto& reward : *pack.rewards) {
            if (const auto* paid = dynamic_cast<const Module::Core::CurrencyReward*>(reward.get())) {
                amounts[paid->currency.type] += paid->currency.value;
            }
        }
    }
    return amounts;
}

TEST_F(ModeRaceEndTest, TheTutorialRacePaysOnePrizeBoxAndThenAsksForAProfile) {
    GameRaceSetup setup;
    setup.tutorialRace = Module::Core::TutorialRaceSettings{
        Module::Chapters::ChapterDB::GetChapterVariantById(TutorialVariant), VersusCar, TutorialRival};
    setup.carId = VersusCar;
    setup.carLevel = TopLevel;
    RaceToRewards(setup, Phase::CREATE_PROFILE);
    ASSERT_EQ(result, Module::Core::RaceResult::Win);
    // Beside the level-up's trophy, the race pays one prize box.
    std::vector<const Module::Core::GiftBoxPack*> boxes;
    for (const auto& pack : Rewards::Current().Packs()) {
        if (const auto* box = dynamic_cast<const Module::Core::GiftBoxPack*>(pack.get())) {
            boxes.push_back(box);
        }
    }
    ASSERT_EQ(boxes.size(), 1u);
    const Module::Core::GiftBoxPack* box = boxes.front();
    const std::map<FundType, std::int32_t> expected{
        {FundType::Cash, 40000}, {FundType::Gold, 55}, {FundType::Credits, 10}};
    EXPECT_EQ(Amounts(*box), expected);
    EXPECT_EQ(PlayerDB::Misc().GetTutorialProgress(), TutorialProgress::CreateProfile);
    ClaimSavedAndReloaded();
}

TEST_F(ModeRaceEndTest, APushedChallengeWithoutASeriesStartsNothingAndSpendsNoFuel) {
    PlayerDB::Inventory().SetFuel(5);
    EXPECT_EQ(Module::Core::VSGameMode::CreateFromPush(nullptr, "Rival"), nullptr);
    EXPECT_EQ(PlayerDB::Inventory().Fuel(), 5);
}

TEST_F(ModeRaceEndTest, AFreeRallycrossFieldsRivalsLieFiveBelowToThreeAboveThePlayerWithinOneTo999) {
    const struct {
        std::int32_t player;
        std::int32_t lowest;
        std::int32_t highest;
    } cases[] = {{1, 1, 4}, {999, 994, 999}};
    for (const auto& c : cases) {
        std::int32_t low = 1000;
        std::int32_t high = 0;
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            PlayerDB::User().SetLevel(c.player);
            GameRaceSetup setup;
            setup.type = Module::Cars::RaceTypeKind::Rallycross;
            setup.track = "QuillbeckRallycross";
            setup.seed = seed;
            GameRace race;
            std::string error;
            ASSERT_TRUE(race.Start(setup, error)) << error;
            for (const Module::Core::Racer* racer : race.Type().GetRacers()) {
                if (racer && !racer->IsPlayer() && racer->participantData) {
                    low = std::min(low, racer->participantData->level);
                    high = std::max(high, racer->participantData->level);
                }
            }
        }
        EXPECT_EQ(low, c.lowest) << c.player;
        EXPECT_EQ(high, c.highest) << c.player;
    }
}

} // namespace
