/*
 * Queues what a completed career event pays and decides which screen follows a race.
 * SetGameRewards fills the reward queue, GAME_OVER_REWARDS opens the progression screen if there
 * is something to show, and OnRewardSequenceFinish picks the way on. A won event leads to the
 * season's bonus spins or the career menu, possibly with a car offer; a race with a ranking shows
 * it first; the rest go back to the event details. RankingRoutine and ContinueToCareerMenuAsync
 * hold a reference to the mode and test it after waiting, before they use the mode again.
 */
#include "data/PlayerDB.h"
#include "data/records/LuckyTimeSettings.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/Sku.h"
#include "data/records/SkuType.h"
#include "engine/math/Random.h"
#include "engine/tasks/Awaiters.h"
#include "modes/career/CareerEvent.h"
#include "modes/career/CareerGameMode.h"
#include "modes/career/CareerSeason.h"
#include "modes/collections/TrophySet.h"
#include "modes/rewards/DoubleGiftBox.h"
#include "modes/rewards/Rewards.h"
#include "modes/services/ModesProgressionServices.h"
#include "modes/services/ModesStoreServices.h"
#include "race/services/RaceStoreServices.h"
#include "race/types/GameType.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/widgets/UIOstrelButton.h"

namespace Module::Core {

namespace {

constexpr const char* LoadingKey = "Cover.Loading";
// The event after which the welcome bundle is offered: the first season's third.
constexpr int WelcomeSeason = 0;
constexpr int WelcomeEvent = 2;
// Frames the offer screen gets to open behind the loading cover before it goes.
constexpr int OfferFrames = 2;

// One of the products, drawn uniformly, is offered; nothing for none.
void OfferOneOf(const std::vector<Sku*>& products) {
    if (!products.empty()) {
        Sku* product = products[engine::Random::Shared().Range(0, static_cast<int>(products.size()))];
        RaceStoreServices::Current().MakeOffer(*product);
    }
}

} // namespace

// Pairs the two lists by position, so the prepared rewards must keep the order of the event's own.
// The caller must have filled careerEvent, which SetGameRewards does through CachedEvent.
std::vector<Currency> CareerGameMode::PayBelowFirst(const std::vector<Currency>& prepared, float rate) const {
    std::vector<Currency> pay;
    pay.reserve(prepared.size());
    for (std::size_t index = 0; index < prepared.size(); ++index) {
        const Currency& reward = prepared[index];
        // Credits keep the prepared value and debt and ignore the rate.
        if (reward.type == FundType::Credits) {
            pay.emplace_back(FundType::Credits, reward.value, 0, reward.debt, 0);
            continue;
        }
        // Other funds start from the event's own amount, not the prepared one, and the fraction is
        // cut off: 25 at a rate of 0.7 becomes 17. A prepared entry beyond the event's own list
        // counts as 0.
        const std::int32_t own = index < careerEvent->rewards.size() ? careerEvent->rewards[index].value : 0;
        pay.push_back(Currency::Create(reward.type, static_cast<std::int32_t>(rate * static_cast<float>(own))));
    }
    return pay;
}

void CareerGameMode::SetGameRewards() {
    // Cleared before the early return, so a race that pays nothing does not keep the earlier
    // value.
    LuckyTimeSettings::car = nullptr;
    // CachedEvent is called for its effect as well as its answer: it fills the careerEvent that
    // PayBelowFirst reads.
    if (!IsEventComplete() || CachedEvent() == nullptr) {
        return;
    }
    const std::vector<Currency> prepared = season->GetRewards(eventIndex);
    const std::string location = ModeEventLocation();
    // First place queues the trophy and then the gift box with the full prepared pay. An empty pay
    // list still leaves the trophy queued.
    if (playerRank == 1) {
        const GameType* type = CurrentGameType();
        Rewards::EnqueueTrophy(type ? Collections::TrophySet::Self()->GetTrophy(type->trophy) : nullptr, location,
                               nullptr);
        if (!prepared.empty()) {
            Rewards::Enqueue(DoubleGiftBox::Create(prepared, location, season->GetIndex(), eventIndex, nullptr));
        }
        return;
    }
    // Below first place only a championship pays: rank 2 at 0.8, any lower rank at 0.7. Other race
    // types queue nothing.
    if (IsChampionshipGameType()) {
        const float rate = CareerEvent::GetRewardPerPositionRate(playerRank);
        Rewards::EnqueueCurrencies(PayBelowFirst(prepared, rate), season->GetIndex(), eventIndex, location);
    }
}

void CareerGameMode::GAME_OVER_REWARDS() {
    const bool seasonCompleted = season && season->IsCompleted();
    UI::UIOstrelButton::Locked = false;
    // With no completed season, no queued reward and no gained XP there is nothing to present, so
    // the sequence ends at once.
    if (seasonCompleted || Rewards::Exists() || totalGainedXP > 0) {
        ModesProgressionServices::Current().OpenForCareer(*this, totalGainedXP > 0, seasonCompleted);
        return;
    }
    OnRewardSequenceFinish();
}

void CareerGameMode::OnRewardSequenceFinish() {
    if (isLastRace && IsWinner()) {
        season->ClearEventData(eventIndex);
        ContinueToCareerMenuAsync().Forget();
        return;
    }
    const bool leaderboardRace = IsChampionshipGameType() || IsDriftGameType();
    // Leaderboard races show the ranking whatever the result, rival races only after a win. A lost
    // rival race that is not the last goes on below and takes the next race, which is the same one
    // again because the loss left no race record.
    if (!isLastRace && (leaderboardRace || raceResult == RaceResult::Win)) {
        RankingRoutine().Forget();
        return;
    }
    // The base end forgets the race just run; the next one is taken after it, so the details show it.
    const bool takeNextRace = !isLastRace || leaderboardRace;
    GameMode::OnRewardSequenceFinish();
    if (takeNextRace) {
        TakeNextRace();
    }
    ModesProgressionServices::Current().ShowEventDetailMenu();
}

// Moves raceIndex and currentRace together, so the two keep naming the same race. Without an event
// both stay as they are.
void CareerGameMode::TakeNextRace() {
    if (CareerEvent* ev = season ? season->GetEvent(eventIndex) : nullptr) {
        raceIndex = ev->GetNextRaceIndex();
        currentRace = ev->GetRace(raceIndex);
    }
}

engine::Task<void> CareerGameMode::RankingRoutine() {
    // The mode asset outlives the menus' frames unless the game ends meanwhile.
    const engine::Ref<GameMode> self = this;
    co_await ShowCurrentRanking();
    // The menus may run for many frames, so the reference is tested before any member is used
    // again.
    if (self.Get() == nullptr) {
        co_return;
    }
    GameMode::OnRewardSequenceFinish();
    TakeNextRace();
    ModesProgressionServices::Current().ShowEventDetailMenu();
}

engine::Task<void> CareerGameMode::ContinueToCareerMenuAsync() {
    const engine::Ref<GameMode> self = this;
    ModesProgressionServices& menus = ModesProgressionServices::Current();
    // The rewards are stored before the season screen opens. The offer is made as hidden, so no
    // loading cover is raised, and this branch does not open the career menu itself.
    if (season->IsCompleted() && !season->jackpotRewards.empty()) {
        PlayerDB::Games().SetLuckyTimeRewards(season->jackpotRewards);
        menus.OpenSeasonComplete();
        co_await CheckCarOfferAsync(true);
        if (self.Get()) {
            GameMode::OnRewardSequenceFinish();
        }
        co_return;
    }
    if (IsEventComplete()) {
        co_await CheckCarOfferAsync(false);
    }
    if (self.Get()) {
        GameMode::OnRewardSequenceFinish();
        menus.ShowCareerMenu();
    }
}

engine::Task<void> CareerGameMode::CheckCarOfferAsync(bool hidden) {
    if (CachedEvent() == nullptr) {
        co_return;
    }
    // An event without a car offer of its own may still be the one that brings the welcome bundle.
    if (!careerEvent->offerCar) {
        if (season->GetIndex() == WelcomeSeason && eventIndex == WelcomeEvent) {
            co_await OfferWelcomeBundleAsync(hidden);
        }
        co_return;
    }
    const Cars::CarGroup group = careerEvent->offerCarGroup;
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    // An offer already present for the group ends the check before the cover is shown, so this
    // exit has no cover to hide.
    if (inventory.CarGroupOfferExists(group)) {
        co_return;
    }
    if (!hidden) {
        co_await UI::LoadingCover::ShowAsync(LoadingKey);
    }
    // Bundle makes no offer here, Car draws one of the group's car products, and any other answer
    // draws one of its car bundles. Each case reaches the code below, which takes the cover away
    // again.
    switch (inventory.DetermineCarOfferType(group)) {
    case SkuType::Bundle:
        break;
    case SkuType::Car:
        OfferOneOf(RaceStoreServices::Current().GetCarOfferProducts(group));
        break;
    default:
        OfferOneOf(RaceStoreServices::Current().GetCarBundleOffers(group));
        break;
    }
    if (!hidden) {
        co_await HideCoverAsync();
    }
}

// With hidden false the cover is raised and lowered in pairs, even if the store has no welcome
// bundle to offer.
engine::Task<void> CareerGameMode::OfferWelcomeBundleAsync(bool hidden) {
    if (!hidden) {
        co_await UI::LoadingCover::ShowAsync(LoadingKey);
    }
    if (Sku* bundle = ModesStoreServices::Current().GetWelcomeBundleOffer()) {
        RaceStoreServices::Current().MakeOffer(*bundle);
    }
    if (!hidden) {
        co_await HideCoverAsync();
    }
}

engine::Task<void> CareerGameMode::HideCoverAsync() {
    for (int frame = 0; frame < OfferFrames; ++frame) {
        co_await engine::NextFrame();
    }
    UI::LoadingCover::Hide();
}

} // namespace Module::Core
