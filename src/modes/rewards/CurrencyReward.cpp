/*
 * Pays an amount into the wallet and books it where it was won. The event and career factories
 * normalise the currency and attach the ids that Claim later uses to pick one booking; plain
 * Create leaves the currency as given.
 */
#include "modes/rewards/CurrencyReward.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "foundation/time/UTCTime.h"

#include <algorithm>

namespace Module::Core {

CurrencyReward::CurrencyReward(const Currency& currency, std::string location) : currency(currency) {
    this->location = std::move(location);
}

std::shared_ptr<CurrencyReward> CurrencyReward::Create(const Currency& currency, std::string location) {
    return std::make_shared<CurrencyReward>(currency, std::move(location));
}

std::shared_ptr<CurrencyReward> CurrencyReward::CreateForEvent(const Currency& currency, std::string location,
                                                               std::int32_t eventId, std::int64_t eventExpTime) {
    auto reward = Create(Normalised(currency), std::move(location));
    reward->eventId = eventId;
    reward->eventExpTime = eventExpTime;
    return reward;
}

std::shared_ptr<CurrencyReward> CurrencyReward::CreateForCareer(const Currency& currency, std::string location,
                                                                std::int32_t seasonInd, std::int32_t eventInd) {
    auto reward = Create(Normalised(currency), std::move(location));
    reward->seasonInd = seasonInd;
    reward->eventInd = eventInd;
    return reward;
}

// A premium currency with 100 plain and 250 premium keeps 0 and 250; a currency that is not
// premium keeps its plain amount and debt.
Currency CurrencyReward::Normalised(const Currency& currency) {
    const std::int32_t value = currency.GetValue();
    const std::int32_t debt = currency.GetDebt();
    if (currency.IsPremium()) {
        return Currency(currency.type, 0, value, 0, debt);
    }
    return Currency(currency.type, value, 0, debt, 0);
}

bool CurrencyReward::IsGiftCredits() const {
    return location == "giftbox_watch_ads" || location == "daily_reward" || location == "giftbox_push";
}

bool CurrencyReward::IsTimedEventReward() const {
    // The location decides together with the id: event_complete needs an event id, event_game_over
    // does not.
    return (eventId > 0 && location == "event_complete") || location == "event_game_over";
}

void CurrencyReward::Claim() {
    PlayerInventoryData& wallet = PlayerDB::Inventory();
    // At most one booking is made, tested in this order: credits go to the gift or car path even
    // when season or event ids are set, then the career, then a timed event whose end is still
    // ahead.
    if (currency.type == FundType::Credits) {
        if (IsGiftCredits()) {
            wallet.ClaimExtraGiftCredits(GetValue());
        } else if (carId > 0) {
            if (Cars::Car* car = Cars::CarDB::GetCar(carId)) {
                car->ClaimRaceCredits(GetValue());
            }
        }
    } else if (seasonInd != -1 && eventInd != -1) {
        // The saved career lists bound the indices: a stored reward outside them books nothing there.
        PlayerDB::Games().ClaimCareerRewards(seasonInd, eventInd, currency);
    } else if (IsTimedEventReward() && eventExpTime - UTCTime::Time() > 0) {
        // Only an event with a saved record takes the reward.
        PlayerDB::Games().ClaimEventReward(eventId, currency);
    }
    // Runs whichever booking was chosen, also when none applied, for example after the event has
    // ended.
    wallet.Earn(currency.type, GetValue(), location, false, engine::Vector3{});
    wallet.PayDebt(currency);
}

void CurrencyReward::OnClick(engine::Vector3 position) {
    if (!PlayerDB::OnEarnCurrency) {
        return;
    }
    // Expects the reward to be in the balance already: a balance of 500 with a value of 200 starts
    // at 300. If the player has spent some since, the start stops at 0.
    const std::int32_t before = std::max(PlayerDB::Inventory().GetCurrency(currency.type) - currency.value, 0);
    PlayerDB::OnEarnCurrency(currency.type, before, position, 0.0f);
}

} // namespace Module::Core
