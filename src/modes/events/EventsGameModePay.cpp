/*
 * Works out what a finished event pays, queues it as rewards, and moves the mode on once the
 * reward screens are done. SetGameRewards acts only after the last race of a completed event: it
 * queues a trophy for first place, then passes the amounts from GetRewardsForRank to QueuePrizes.
 * OnRewardSequenceFinish runs later, advances the race index and opens the next menu, leaving that
 * to RankingRoutine when a leaderboard is shown first. The methods share currentEvent, raceIndex
 * and playerRank, so the rank must be settled before the rewards are set.
 */
#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/EventData.h"
#include "data/records/PlayerAdData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/settings/DefaultSettings.h"
#include "modes/collections/TrophySet.h"
#include "modes/events/Event.h"
#include "modes/events/EventsGameMode.h"
#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/GiftBoxPack.h"
#include "modes/rewards/Rewards.h"
#include "modes/services/ModesProgressionServices.h"
#include "race/racers/RacerPlayer.h"
#include "race/types/Championship.h"
#include "race/types/Drift.h"
#include "race/types/Endurance.h"
#include "race/types/GameType.h"
#include "race/types/Rallycross.h"
#include "race/types/VS.h"

#include <algorithm>
#include <cmath>

namespace Module::Core {

namespace {

constexpr const char* CompleteLocation = "event_complete";
constexpr float PriceMultiplierScale = 10000.0f;
constexpr float LowestMultiplier = 1.08f;
constexpr float HighestMultiplier = 1.5f;
constexpr std::int32_t LeastGold = 1;
constexpr std::int32_t MostGold = 7;
constexpr std::int32_t LeastCash = 3500;
constexpr std::int32_t MostCash = 9700;
constexpr std::int32_t PremiumGoldExtra = 2;
constexpr std::int32_t PremiumCashExtra = 1200;
constexpr float GoldPerRace = 0.5f;
constexpr int ScaledRanks = 4;

// Rank 1 falls through both tests to the full 1.0; ranks 2 and 3 have shares of their own, and
// rank 4 onwards gets the minimum.
float RankFactor(int rank) {
    // A player not on the board (rank 0 or less) is paid as the worst ranks.
    if (rank <= 0 || rank >= ScaledRanks) {
        return EventsGameMode::EVENT_RANK_MIN_PERCENT;
    }
    if (rank == 2) {
        return EventsGameMode::EVENT_RANK2_PERCENT;
    }
    return rank == 3 ? EventsGameMode::EVENT_RANK3_PERCENT : 1.0f;
}

// The amount and its premium amount scaled by the defaults' percentage when it is above 1.
void ApplyPercent(float percent, std::int32_t& amount, std::int32_t& premium) {
    // A percentage of 1 or less leaves both amounts alone, so this can only raise them. The casts
    // cut fractions off: at 1.5, an amount of 7 becomes 10 and a premium of 9 becomes 13.
    if (percent > 1.0f) {
        premium = static_cast<std::int32_t>(percent * static_cast<float>(premium));
        amount = static_cast<std::int32_t>(percent * static_cast<float>(amount));
    }
}

} // namespace

std::int32_t EventsGameMode::Oranla(std::int32_t deger, float oran) {
    const float product = static_cast<float>(deger) * oran;
    return static_cast<std::int32_t>(std::ceil(product));
}

// The first matching type wins. A null type fails each cast and ends at vsRewards, as does a type
// that matches none of them.
const RaceReward& EventsGameMode::GetReward(const GameType* type) const {
    if (dynamic_cast<const Championship*>(type)) {
        return championshipRewards;
    }
    if (dynamic_cast<const Drift*>(type)) {
        return driftRewards;
    }
    if (dynamic_cast<const VS*>(type)) {
        return vsRewards;
    }
    if (dynamic_cast<const Rallycross*>(type)) {
        return rxRewaards;
    }
    return dynamic_cast<const Endurance*>(type) ? enduranceRewards : vsRewards;
}

// Needs a current event, which GetRewardsForRank has checked before calling. A free car selection
// counts as level 1 whatever the player drives, and a missing car counts as level 0.
int EventsGameMode::PayCarLevel() const {
    if (currentEvent->IsCarSelectionFree()) {
        return 1;
    }
    const Cars::Car* car = Player().car;
    return car ? car->GetUpgradeLevel() : 0;
}

// Builds both amounts in a fixed order: base times races times car multiplier, clamp, premium
// extra, defaults' percentage, rank share. Only the first product is clamped, so the later steps
// can take a payout above the upper limit or below the lower one; 3500 cash at a share of 0.5 pays
// 1750.
std::vector<Currency> EventsGameMode::GetRewardsForRank(int rank) const {
    if (currentEvent == nullptr) {
        return {};
    }
    const float factor = RankFactor(rank);
    const RaceReward& base = GetReward(currentEvent->GetGameType());
    // The catalogue's figure is divided by 10000 and held between 1.08 and 1.5, so 12500 gives
    // 1.25 and even the cheapest group gets a small bonus.
    const float multiplier =
        std::clamp(Cars::CarDB::GetPriceMultiplier(currentEvent->carGroup, PayCarLevel()) / PriceMultiplierScale,
                   LowestMultiplier, HighestMultiplier);
    const std::int32_t races = currentEvent->GetRacesNum();
    // With base gold 4, three races and a multiplier of 1.25, the product is 7.5, which rounds up
    // to 8 and is clamped to 7.
    std::int32_t gold =
        std::clamp(static_cast<std::int32_t>(std::ceil(
                       multiplier * (static_cast<float>(base.gold) * GoldPerRace * static_cast<float>(races)))),
                   LeastGold, MostGold);
    // Cash has no per-race half: base 2000 over three races at 1.25 gives 7500.
    std::int32_t cash = std::clamp(
        static_cast<std::int32_t>(std::ceil(multiplier * static_cast<float>(base.cash * races))), LeastCash, MostCash);
    // The extras are added after the clamp, so 7 gold has a premium of 9 and 7500 cash one of
    // 8700.
    std::int32_t premiumGold = gold + PremiumGoldExtra;
    std::int32_t premiumCash = cash + PremiumCashExtra;
    const DefaultSettings& defaults = DefaultSettings::Instance();
    ApplyPercent(defaults.eventGoldPercent, gold, premiumGold);
    ApplyPercent(defaults.eventCashPercent, cash, premiumCash);
    return {Currency::Create(FundType::Gold, Oranla(gold, factor), Oranla(premiumGold, factor)),
            Currency::Create(FundType::Cash, Oranla(cash, factor), Oranla(premiumCash, factor))};
}

void EventsGameMode::SetGameRewards() {
    if (!isLastRace || currentEvent == nullptr || !currentEvent->IsCompleted()) {
        return;
    }
    // The trophy is queued before the prize boxes. Without a game type a null trophy is passed on.
    if (playerRank == 1) {
        const GameType* type = CurrentGameType();
        Rewards::EnqueueTrophy(type ? Collections::TrophySet::Self()->GetTrophy(type->trophy) : nullptr,
                               ModeEventLocation(), nullptr);
    }
    QueuePrizes(GetRewardsForRank(playerRank));
    if (EventData* record = currentEvent->GetEventData()) {
        record->AddRank(playerRank);
    }
}

// Splits each currency over two boxes: the plain amount goes into the prize box and the premium
// amount into the other. The caller must have a current event, because its id and end date go into
// each reward.
void EventsGameMode::QueuePrizes(const std::vector<Currency>& currencies) const {
    const std::int64_t expiry = currentEvent->EndDate();
    const std::shared_ptr<GiftBoxPack> prize = GiftBoxPack::CreatePrizeBox();
    const std::shared_ptr<GiftBoxPack> premium = GiftBoxPack::CreatePremiumBox();
    // Asked once before the loop, so either all valid currencies get a premium reward or none
    // does.
    const bool premiumShown = PlayerDB::Ad().CanShowAd(AdPlacement::PremiumBox, AdType::Rewarded);
    const PlayerInventoryData& wallet = PlayerDB::Inventory();
    // Each reward keeps the part withheld for an open loan, which the claim books against it.
    auto reward = [&](const Currency& amount) {
        return CurrencyReward::CreateForEvent(wallet.SetPremiumMemberCurrency(amount), CompleteLocation,
                                              currentEvent->id, expiry);
    };
    for (const Currency& currency : currencies) {
        if (!currency.IsValid()) {
            continue;
        }
        prize->Add(reward(Currency(currency.type, currency.value, 0, currency.debt, 0)));
        if (premiumShown) {
            const std::int32_t amount = GiftBoxPack::PremiumAmount(currency);
            // The debt must belong to the amount chosen: pdebt goes with the premium value, and
            // debt with any other amount.
            const std::int32_t owed = amount == currency.premiumValue ? currency.pdebt : currency.debt;
            premium->Add(reward(Currency(currency.type, 0, amount, 0, owed)));
        }
    }
    // The premium box is offered only beside a valid prize box. Alone it is not queued, and if
    // neither is valid nothing is.
    if (prize->IsValid() && premium->IsValid()) {
        Rewards::Enqueue(DoubleGiftBox::Create(prize, premium));
    } else if (prize->IsValid()) {
        Rewards::Enqueue(prize);
    }
}

void EventsGameMode::Advance() {
    // The index stops moving once it has reached the number of races.
    if (currentEvent != nullptr && raceIndex < currentEvent->GetRacesNum()) {
        raceIndex = currentEvent->GetNextRaceIndex();
    }
}

void EventsGameMode::OnRewardSequenceFinish() {
    // Held in a local so that Create below gets the event that was current on entry, after the
    // base class has done its own finishing.
    Event* ev = currentEvent;
    ModesProgressionServices& menus = ModesProgressionServices::Current();
    if (ev != nullptr && ev->IsCompleted()) {
        Advance();
        GameMode::OnRewardSequenceFinish();
        menus.ShowEventsMenu();
        return;
    }
    // The routine does the closing steps itself after the ranking has been shown, so this path
    // must return without advancing; otherwise the index would move twice.
    if (ev != nullptr && ev->HasLeaderboard()) {
        RankingRoutine().Forget();
        return;
    }
    Advance();
    GameMode::OnRewardSequenceFinish();
    Create(ev);
    menus.ShowEventDetailMenu();
}

engine::Task<void> EventsGameMode::RankingRoutine() {
    // The mode asset outlives the menus' frames unless the game ends meanwhile.
    const engine::Ref<GameMode> self = this;
    co_await ShowCurrentRanking();
    if (self.Get() == nullptr) {
        co_return;
    }
    // Members are read only after the null check, since the wait may outlast the mode. The steps
    // from here mirror the last path of OnRewardSequenceFinish and should change together with it.
    Event* ev = currentEvent;
    Advance();
    GameMode::OnRewardSequenceFinish();
    Create(ev);
    ModesProgressionServices::Current().ShowEventDetailMenu();
}

} // namespace Module::Core
