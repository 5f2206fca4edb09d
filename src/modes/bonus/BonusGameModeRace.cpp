/*
 * Takes a bonus race from its finish to the place the player returns to. OnFinish records the
 * stars, decides whether the win pays and whether the car was just unlocked, and uses up the spin;
 * SetGameRewards queues the prizes from those decisions; OnRewardSequenceFinish then picks the way
 * back by source. isBonusCarUnlocked carries the unlock through all three steps and is cleared in
 * the last, so they must run in that order.
 */
#include "cars/catalogue/Car.h"
#include "data/PlayerDB.h"
#include "data/records/BonusGameData.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/LuckyTimeSettings.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "engine/tasks/Awaiters.h"
#include "modes/bonus/BonusGameMode.h"
#include "modes/collections/CarPartSet.h"
#include "modes/collections/TrophySet.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/Rewards.h"
#include "modes/services/ModesProgressionServices.h"
#include "modes/versus/VSGameMode.h"
#include "race/flow/ChapterVariant.h"
#include "race/flow/GameManager.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/GameType.h"
#include "race/types/RaceTargets.h"
#include "ui/menus/MenuSystem.h"
#include "ui/overlays/UITransition.h"

#include <algorithm>

namespace Module::Core {

namespace {

// A time trial's saved score stays this close to the track's best time.
constexpr int TimeScoreSpread = 5000;
// A race saved with more stars than this pays nothing again.
constexpr int PaidStars = 2;
constexpr float UnlockShowDelay = 0.3f;

// The spin's credit, never taking the balance below 0.
void SpendSpinCredit(const char* location) {
    PlayerInventoryData& wallet = PlayerDB::Inventory();
    if (wallet.credits >= 1) {
        wallet.SpendCredits(1, location, true, false);
    }
}

// Both parameters are taken by value so that they live in the coroutine's frame: the caller's
// lambda is a temporary, and a reference to it would dangle once the wait begins.
engine::Task<void> AfterUnscaledDelay(float seconds, std::function<void()> then) {
    co_await engine::Delay(seconds, engine::DelayType::Unscaled);
    then();
}

} // namespace

int BonusGameMode::SavedStars() const {
    const BonusGameData* record = currentGame ? currentGame->Data() : nullptr;
    // A race not yet played has no entry: with 2 entries saved, index 2 gives 0, so its first win
    // still counts as unpaid.
    if (record == nullptr || raceIndex < 0 || raceIndex >= static_cast<int>(record->stars.size())) {
        return 0;
    }
    return record->stars[static_cast<std::size_t>(raceIndex)];
}

void BonusGameMode::OnFinish() {
    GameType* type = CurrentGameType();
    if (type == nullptr || currentGame == nullptr) {
        engine::Log::Error("The bonus race ended without its series or race type; nothing is recorded");
        return;
    }
    type->OnFinish();
    raceResult = type->raceResult;
    // Must come before SaveBonusGame, or the stars just won would be read back as the earlier
    // ones. A win over 2 saved stars pays; over 3 it counts as no win for the rewards, though
    // raceResult still says Win.
    SetIsWinner(raceResult == RaceResult::Win && SavedStars() <= PaidStars);
    Cars::Car* car = currentGame->GetCar();
    // Taken before the save so that the unlock is seen only as a change from incomplete to
    // complete; replaying a finished series does not unlock again.
    const bool completeBefore = car && car->AreBonusRacesComplete();
    // Every finish records an entry, won or not: each race played once completes the series.
    PlayerDB::Games().SaveBonusGame(currentGame->carId, raceIndex, Stars(), currentGame->GetRacesNum());
    if (IsTimeTrialGameType()) {
        SaveTimeTrialScore();
    }
    isBonusCarUnlocked = car && car->AreBonusRacesComplete() && !completeBefore;
    // A car already bought is not unlocked again, but the flag stays set, so the cup is still
    // given.
    if (isBonusCarUnlocked && !car->IsPurchased()) {
        car->UnlockFree();
    }
    BookSpin();
}

void BonusGameMode::SaveTimeTrialScore() const {
    const Chapters::ChapterVariant* track = chapter();
    const Cars::Car* car = Player().car;
    if (track == nullptr || car == nullptr) {
        return;
    }
    const int level = car->GetUpgradeLevel();
    const int best = track->GetBestTime(RaceTargets::PlayerSpeedProfile(), level);
    // With a best time of 60000, a score of 80000 is saved as 65000 and one of 50000 as 55000.
    const int score = std::clamp(GameScore(), best - TimeScoreSpread, best + TimeScoreSpread);
    PlayerDB::Metric().SaveTimeScore(track->id, static_cast<std::uint8_t>(car->group), level, score);
}

// Each source pays in its own way: the collector and versus spins are counted on the car, a career
// spin takes the front jackpot off the queue, and a manual pick costs nothing.
void BonusGameMode::BookSpin() const {
    switch (source) {
    case BonusModePlaySource::Collector:
    case BonusModePlaySource::VSGame:
        if (LuckyTimeSettings::car != nullptr) {
            LuckyTimeSettings::car->LuckyTime().Spinned();
        }
        SpendSpinCredit("lucky_time_collector");
        break;
    case BonusModePlaySource::CareerGame: {
        auto& jackpots = PlayerDB::Games().seasonJackpotRewards;
        if (!jackpots.empty()) {
            jackpots.pop_front();
        }
        SpendSpinCredit("lucky_time_career");
        break;
    }
    case BonusModePlaySource::Manual:
        break;
    }
}

void BonusGameMode::SetGameRewards() {
    const int parts = currentRace ? currentRace->carPartsNum : 0;
    std::optional<std::vector<Collections::Collection*>> collected;
    // The order of the tests matters: parts are requested only for a paying win with a nonzero
    // count, and collected is dereferenced below only because its own test comes last.
    if (IsWinner() && parts != 0 && Collections::CarPartSet::Self()->TryGetCarParts(parts, collected) && collected) {
        const std::shared_ptr<GiftBoxPack> box = GiftBoxPack::CreateCarPartBox(ModeEventLocation(), *collected);
        if (box->IsValid()) {
            Rewards::Enqueue(box);
        }
    }
    // Separate from the win: a lost race can be the one that completes the series, and it still
    // earns the cup.
    if (isBonusCarUnlocked) {
        Rewards::EnqueueTrophy(Collections::TrophySet::Self()->BonusRacesCompleteCup(), "bonus_car_complete", nullptr);
    }
}

void BonusGameMode::OnRewardSequenceFinish() {
    const bool unlocked = isBonusCarUnlocked;
    // Copied and cleared before any continuation runs, so the next bonus race does not start with
    // the unlock still set.
    isBonusCarUnlocked = false;
    switch (source) {
    case BonusModePlaySource::Manual:
        EndManual();
        return;
    case BonusModePlaySource::Collector:
        ContinueAfterUnlock(unlocked, [this] { ContinueToCollectorLuckyTime(); });
        return;
    case BonusModePlaySource::VSGame:
        ContinueAfterUnlock(unlocked, [this] { ContinueToVS(); });
        return;
    case BonusModePlaySource::CareerGame:
        ContinueAfterUnlock(unlocked, [this] { ContinueToCareer(); });
        return;
    }
}

// Without an unlock, a manager or a car, the continuation runs at once. Otherwise it is handed to
// the unlock sequence after 0.3 seconds, so callers must not assume it has run when this returns.
void BonusGameMode::ContinueAfterUnlock(bool unlocked, std::function<void()> continuation) {
    GameManager* manager = Manager();
    Cars::Car* car = currentGame ? currentGame->GetCar() : nullptr;
    if (!unlocked || manager == nullptr || car == nullptr) {
        continuation();
        return;
    }
    if (UI::MenuSystem* menus = UI::MenuSystem::Instance()) {
        menus->HideBgImmediately();
    }
    if (UITransition* transition = UITransition::Instance()) {
        transition->ShowRaw();
    }
    AfterUnscaledDelay(UnlockShowDelay, [manager, car, continuation] {
        manager->UnlockCarWithSequence(*car, continuation);
    }).Forget();
}

void BonusGameMode::EndManual() {
    if (GameManager* manager = Manager()) {
        // The phase is assigned directly, not through ChangeGamePhase, and the menu to show is
        // opened explicitly below.
        manager->phase = Phase::MAIN_MENU;
    }
    ModesProgressionServices::Current().OpenBonusGames();
    Delete();
}

void BonusGameMode::ContinueToCollectorLuckyTime() {
    LuckyTimeSettings::source = LuckyTimeSource::Collector;
    if (GameManager* manager = Manager()) {
        manager->phase = Phase::MAIN_MENU;
    }
    ModesProgressionServices::Current().ShowLuckyTimeMenu();
    Delete();
}

void BonusGameMode::ContinueToVS() {
    GameManager* manager = Manager();
    Cars::Car* car = LuckyTimeSettings::car;
    // The versus run needs the spin's car; without it the only way left is the main menu.
    if (car == nullptr) {
        Delete();
        if (manager != nullptr) {
            manager->ChangeGamePhase(Phase::MAIN_MENU);
        }
        return;
    }
    VSGameMode::Create(*car);
    // With spins left the player goes back to the spin menu, and LuckyTimeSettings::car is kept
    // for it. It is cleared only when the spins are used up. Neither way calls Delete, so the
    // versus mode just created is left standing.
    if (car->LuckyTime().GetSpins() > 0) {
        LuckyTimeSettings::source = LuckyTimeSource::VSGame;
        ModesProgressionServices::Current().ShowLuckyTimeMenu();
        return;
    }
    LuckyTimeSettings::car = nullptr;
    if (manager != nullptr) {
        manager->ChangeGamePhase(Phase::VS_MAIN);
    }
}

void BonusGameMode::ContinueToCareer() {
    ModesProgressionServices& menus = ModesProgressionServices::Current();
    // BookSpin has already removed this race's jackpot. From 2 jackpots 1 is left and the
    // season-complete screen opens again; from 1 none is left and the career menu follows.
    if (PlayerDB::Games().seasonJackpotRewards.empty()) {
        Delete();
        menus.ShowCareerMenu();
        return;
    }
    menus.OpenSeasonComplete();
    if (GameManager* manager = Manager()) {
        manager->phase = Phase::MAIN_MENU;
    }
    Delete();
}

} // namespace Module::Core
