/*
 * Races a game mode to its finish, goes on through the menus and checks what the race paid: the
 * packs in the reward queue, the experience and rank, the spins, the bonus slots and the cup.
 * RaceToRewards drives a race up to the wanted phase, and the tests then read the queue through
 * helpers that look for packs by type and add up their currencies. This has to come before the
 * claim, which empties the queue. ClaimSavedAndReloaded closes several tests: it compares
 * snapshots of the player's holdings across a save and a reboot, once with the packs waiting and
 * once with them claimed. The versus tests reach a given race of the series by writing the number
 * of races won into the player data first.
 */
#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/LuckyTimeSettings.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "data/user/RankDB.h"
#include "engine/core/Json.h"
#include "game/BootGame.h"
#include "modes/GameMode.h"
#include "modes/collections/TrophySet.h"
#include "modes/free/FreeRacePay.h"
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
#include "race/racers/RacerPlayer.h"
#include "race/services/RaceHudServices.h"
#include "race/types/GameType.h"
#include "support/LogCapture.h"
#include "support/ScopedService.h"
#include "tools/GameRace.h"
#include "tools/race/GameRaceFixture.h"
#include "ui/services/StoreServices.h"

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

// Counts the rewarded adverts the game preloads.
class Adverts : public UiStoreServices {
public:
    // Repeated requests stay in the list, so a test can tell one preload from two.
    void LoadRewardedAd(AdPlacement placement, bool) override { rewarded.push_back(placement); }
    std::vector<AdPlacement> rewarded;
};

// What the player keeps of a race: the wallet, the waiting packs as they are saved, and the progress.
struct Kept {
    // The packs are held as the text of their saved form, so a pack rebuilt after a reload can be
    // compared by content; its pointer would differ each time.
    std::int32_t cash = 0;
    std::int32_t gold = 0;
    std::int32_t credits = 0;
    std::vector<std::string> packs;
    std::int64_t xp = 0;
    std::int32_t rank = 0;
    // The defaulted comparison covers every field, so a field added here is checked as soon as
    // Keep fills it in. The order of the packs counts too.
    friend bool operator==(const Kept&, const Kept&) = default;
};

// A copy of the state at the time of the call. Later claims or reboots do not change it, so it can
// be held against a second one.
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
        // An ASSERT that fails here leaves only this helper, not the test that called it. A test
        // that then asserts a Win still stops, because the result is left at Draw.
        GameRace race;
        std::string error;
        ASSERT_TRUE(race.Start(setup, error)) << error;
        ASSERT_TRUE(race.RunToFinish());
        // The result and the rank-up flag are copied at the finish, before the menus move the game
        // on and while the race object still exists.
        result = race.Outcome()->result;
        rankUp = race.Mode().showRankUp;
        race.LeaveToMenus();
        // Stops at the first frame in the wanted phase, so that the queue is seen as it stands
        // there; if the phase never comes, the check below reports the one reached.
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
        // The caller takes its snapshot before this save, so whatever the save or the boot loses
        // shows up as a difference.
        PlayerDB::Save(true, "test");
        PlayerDB::Flush("test");
        ShutdownGame();
        BootGame();
        const Kept reloaded = Keep();
        // Compared on their own first, so that a failure tells lost packs apart from a changed
        // wallet or progress.
        EXPECT_EQ(reloaded.packs, kept.packs) << "the packs come back as saved";
        EXPECT_EQ(reloaded, kept) << "the wallet and the progress come back as saved";
    }
    // The packs as they wait, saved and reloaded; then claimed, saved and reloaded.
    void ClaimSavedAndReloaded() {
        SaveAndReloadKeeping(Keep());
        // The claim works on packs rebuilt from the saved data, not on those the race queued, so
        // it also shows that loaded packs can still be claimed.
        Rewards::ClaimInBackground();
        const Kept claimed = Keep();
        EXPECT_TRUE(claimed.packs.empty());
        SaveAndReloadKeeping(claimed);
    }

    // The versus series of a classic car, its car upgraded above every race's level so that the rival is easy.
    static GameRaceSetup VersusRace(int racesWon) {
        // The number of races won is also the zero-based index of the next one: 4 makes the next
        // race the fifth. This writes to the player data, so it must come after a Reboot, which
        // would wipe it.
        PlayerDB::Games().vsRaces[VersusCar] = racesWon;
        // Each race won so far paid its spins.
        if (const int spins = racesWon * SpinsPerRace; spins > 0) {
            // For the fifth race this adds 4 * 4 = 16 spins; for the first there is nothing to
            // add.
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

    // Counts over the packs' own reward lists. A pack without a list is skipped, and a collection
    // reward counts only if it is a trophy and has the given id.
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
    // Used both for the spins of the races already won and for what the next win must add.
    static constexpr int SpinsPerRace = 4;
    static constexpr int TutorialVariant = 1100;
    static constexpr std::int32_t ChampionshipBaseCash = 1200;
    static constexpr std::int32_t TutorialRival = 30002;
    // Draw until a first race has finished, so a race that failed to start cannot pass for a win.
    Module::Core::RaceResult result = Module::Core::RaceResult::Draw;
    bool rankUp = false;
};

TEST_F(ModeRaceEndTest, AFreeRaceIsPaidAndItsPayIsKeptClaimedSavedAndReloaded) {
    const Kept before = Keep();
    RaceToRewards(GameRaceSetup{}, Phase::MAIN_MENU);
    const Kept paid = Keep();
    // The experience is credited by the time the menus are reached, but the cash still waits in a
    // pack. That is why the wallet is only compared after the claim.
    EXPECT_GT(paid.xp, before.xp);
    ASSERT_FALSE(paid.packs.empty()) << "the free race pays its cash";
    ClaimSavedAndReloaded();
    EXPECT_GT(PlayerDB::Inventory().cash, before.cash);
}

// The first pack of that kind the reward queue holds; null when none.
template <typename Pack> const Pack* FirstQueued() {
    // The pointer belongs to the queue, so use it before the packs are claimed or the game is
    // rebooted.
    for (const auto& pack : Rewards::Current().Packs()) {
        if (const auto* found = dynamic_cast<const Pack*>(pack.get())) {
            return found;
        }
    }
    return nullptr;
}

// The cash a pack pays, the premium amount where it has one.
std::int32_t PaidCash(const Module::Core::RewardPack& pack) {
    // Reads only the pack's own list. For a double gift box, pass its regular or premium box to
    // get the cash of that one.
    std::int32_t cash = 0;
    if (pack.rewards) {
        for (const auto& reward : *pack.rewards) {
            const auto* paid = dynamic_cast<const Module::Core::CurrencyReward*>(reward.get());
            cash += paid && paid->currency.type == FundType::Cash ? paid->currency.GetValue() : 0;
        }
    }
    return cash;
}

// The cash the packs in the reward queue pay in all.
std::int32_t QueuedCash() {
    std::int32_t cash = 0;
    for (const auto& pack : Rewards::Current().Packs()) {
        cash += PaidCash(*pack);
    }
    return cash;
}

TEST_F(ModeRaceEndTest, AWonVersusRankRaceRanksUpPaysADoubleBoxAndSpinsAndOpensTheBonusSlots) {
    // Below the top rank the race ranks the player up; at the top it does not, and still pays the same.
    const std::int32_t topRank = Module::User::RankDB::Instance().GetRanksNum();
    for (const bool atTheTop : {false, true}) {
        SCOPED_TRACE(atTheTop ? "at the top rank" : "below the top rank");
        // The second round must not start with the races, spins and rank the first one won.
        Reboot();
        // The fifth race is a rank race and a jackpot race.
        const GameRaceSetup setup = VersusRace(4);
        // Set after the reboot, which would reset it, and before the race, which reads it at its
        // end.
        if (atTheTop) {
            PlayerDB::User().rank = topRank;
        }
        const std::int32_t rank = PlayerDB::User().rank;
        // Taken after VersusRace has added the spins of the four earlier races, so the comparison
        // below sees only what this race adds.
        const std::int32_t spins = PlayerDB::Cars().GetLuckyTimeData(VersusCar).GetSpins();
        // Declared outside the block so that its list can still be read once the service is no
        // longer installed.
        Adverts adverts;
        {
            const testing_support::ScopedService<UiStoreServices> installedAdverts{adverts};
            RaceToRewards(setup);
        }
        ASSERT_EQ(result, Module::Core::RaceResult::Win);
        EXPECT_EQ(rankUp, !atTheTop);
        EXPECT_EQ(PlayerDB::User().rank, atTheTop ? topRank : rank + 1);
        const auto* box = FirstQueued<Module::Core::DoubleGiftBox>();
        ASSERT_TRUE(box && box->regular && box->premium) << "a rank race pays a double gift box";
        EXPECT_EQ(PaidCash(*box->premium), PaidCash(*box->regular) + 1000) << "the premium box pays 1000 more cash";
        EXPECT_EQ(std::count(adverts.rewarded.begin(), adverts.rewarded.end(), AdPlacement::PremiumBox), 1)
            << "the premium box's advert is preloaded";
        EXPECT_EQ(PlayerDB::Cars().GetLuckyTimeData(VersusCar).GetSpins(), spins + SpinsPerRace);
        ASSERT_NE(LuckyTimeSettings::car, nullptr) << "the jackpot race opens the bonus slots";
        EXPECT_EQ(LuckyTimeSettings::car->id, VersusCar);
        ClaimSavedAndReloaded();
        // The index starts at 0, so after five wins it is 5, which stands for the sixth race.
        EXPECT_EQ(PlayerDB::Games().GetVSRaceInd(VersusCar), 5) << "the next run is the sixth race";
    }
}

TEST_F(ModeRaceEndTest, AWonVersusRaceOfTheFirstScalePaysBetween2250And2350Cash) {
    // Car 30001's series pays on a scale of 1500; a race's experience makes the least experience cash, 750; on top
    // of the 2250 comes a draw of up to 100.
    // The first race is no jackpot race: its rewards lead back to the versus menu.
    RaceToRewards(VersusRace(0), Phase::VS_MAIN);
    ASSERT_EQ(result, Module::Core::RaceResult::Win);
    const std::int32_t cash = QueuedCash();
    // Both ends are allowed: a draw of 0 gives 1500 + 750 = 2250 and a draw of 100 gives 2350.
    EXPECT_GE(cash, 2250);
    EXPECT_LE(cash, 2350);
}

TEST_F(ModeRaceEndTest, AChampionshipWonOnTimeInSecondPlaceIsPaidAsALoss) {
    struct Row {
        int place;
        bool winner;
    };
    // Both rows win on time, so only the place can make the difference between the win's pay and
    // the loss's.
    for (const Row& row : {Row{1, true}, Row{2, false}}) {
        SCOPED_TRACE(row.place);
        Reboot();
        GameRace race;
        std::string error;
        ASSERT_TRUE(race.Start(GameRaceSetup{}, error)) << error;
        // The limit is on race time, so a car that never arrives ends the loop and fails the
        // assertion after it instead of hanging the test.
        while (!race.Finished() && race.Time() < 600.0f) {
            race.Step();
            // Written again after each step, so that a place worked out during the race does not
            // replace the row's.
            Module::Core::RacerPlayer::Current().rank = row.place;
        }
        ASSERT_TRUE(race.Finished());
        ASSERT_EQ(race.Type().raceResult, Module::Core::RaceResult::Win) << "the race is won on time";
        EXPECT_EQ(race.Mode().IsWinner(), row.winner) << "the place decides";
        const Module::Cars::Car& car = *Module::Core::RacerPlayer::Current().car;
        const float factor = Module::Core::FreeRacePay::PriceFactor(
            Module::Cars::CarDB::GetPriceMultiplier(car.group, car.GetUpgradeLevel()));
        // The race is not left to the menus here: its pay is already in the queue at the finish.
        // The expected cash is worked out from the experience this race gave, so it needs no fixed
        // amount, and the row's winner flag picks the pay.
        EXPECT_EQ(QueuedCash(),
                  Module::Core::FreeRacePay::Cash(ChampionshipBaseCash, race.Mode().totalGainedXP, factor, row.winner));
    }
}

// With fourteen races won the next has index 14, the fifteenth and last of the series.
TEST_F(ModeRaceEndTest, TheSeriesLastRaceGivesTheCupOnceAndTheNextRunRepeatsTheSeries) {
    bool repeatRunReady = false;
    // The mode is looked at through the callback because the race is taken down when RaceToRewards
    // returns. The null check comes first, so a missing versus mode reads as not ready instead of
    // crashing.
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
    // Index 4 is the fifth race. Keeping two entries leaves the credits and the gold and drops the
    // cash; it has to happen before the race starts and pays from this list.
    series->races[4].rewards.resize(2);
    // Must exist before the race, since the message it looks for is logged while the race is paid.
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
    // Entries of one kind are added up, and a kind the pack lacks has no key. Comparing whole maps
    // therefore also fails on a currency that was not expected. It reads the plain value, where
    // PaidCash asks GetValue.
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
    // Asserted and not just expected, because front() on an empty list would be undefined.
    ASSERT_EQ(boxes.size(), 1u);
    const Module::Core::GiftBoxPack* box = boxes.front();
    const std::map<FundType, std::int32_t> expected{
        {FundType::Cash, 40000}, {FundType::Gold, 55}, {FundType::Credits, 10}};
    EXPECT_EQ(Amounts(*box), expected);
    EXPECT_EQ(PlayerDB::Misc().GetTutorialProgress(), TutorialProgress::CreateProfile);
    ClaimSavedAndReloaded();
}

TEST_F(ModeRaceEndTest, APushedChallengeWithoutASeriesStartsNothingAndSpendsNoFuel) {
    // Some fuel is needed for the check to mean anything: from an empty tank a wrongly spent unit
    // might not show.
    PlayerDB::Inventory().SetFuel(5);
    EXPECT_EQ(Module::Core::VSGameMode::CreateFromPush(nullptr, "Rival"), nullptr);
    EXPECT_EQ(PlayerDB::Inventory().Fuel(), 5);
}

TEST_F(ModeRaceEndTest, AFreeRallycrossFieldsTwoRivalsAndAnEnduranceThreeWithTheirIds) {
    // Each list has one id more than the rivals, for the player: three for the rallycross and four
    // for the endurance. The order is compared as well.
    const struct {
        Module::Cars::RaceTypeKind type;
        const char* track;
        std::vector<std::int32_t> ids;
    } cases[] = {{Module::Cars::RaceTypeKind::Rallycross, "QuillbeckRallycross", {1000, 4, 5}},
                 {Module::Cars::RaceTypeKind::Endurance, "OstenRing", {1000, 5, 6, 7}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.track);
        GameRaceSetup setup;
        setup.type = c.type;
        setup.track = c.track;
        GameRace race;
        std::string error;
        ASSERT_TRUE(race.Start(setup, error)) << error;
        std::vector<std::int32_t> ids;
        for (const Module::Core::Racer* racer : race.Type().GetRacers()) {
            // A missing racer, or one without participant data, is written as -1, so it shows in
            // its place in the failed comparison instead of crashing the test.
            ids.push_back(racer && racer->participantData ? racer->participantData->id : -1);
        }
        EXPECT_EQ(ids, c.ids);
    }
}

TEST_F(ModeRaceEndTest, AFreeRallycrossFieldsRivalsLieFiveBelowToThreeAboveThePlayerWithinOneTo999) {
    // For a player at level 1 the span is -4 to 4, cut to 1 to 4; at level 999 it is 994 to 1002,
    // cut to 994 to 999.
    const struct {
        std::int32_t player;
        std::int32_t lowest;
        std::int32_t highest;
    } cases[] = {{1, 1, 4}, {999, 994, 999}};
    for (const auto& c : cases) {
        // Both start outside the allowed levels, so the first rival seen replaces them, and a run
        // without rivals fails.
        std::int32_t low = 1000;
        std::int32_t high = 0;
        // The checks want the exact ends of the span, not just levels within it, so enough rivals
        // must be drawn to hit both: two a race over 20 seeds make 40. The races are only started,
        // never run, as the field is complete by then.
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
                // The player is left out because their own level, 1 or 999, is itself one end of
                // the span and would hide that no rival reached it.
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
