/*
 * Builds gift boxes of the different types and fills them with rewards. Boxes made from currencies
 * share two builders, one taking the plain amounts and one the premium amounts. Each builder
 * receives a function that turns a currency into a reward tied to a car or to a career event, so
 * the choice of amounts stays apart from the booking. Car part boxes wrap collectables instead,
 * and the remaining factories take finished rewards or start empty.
 */
#include "modes/rewards/GiftBoxPack.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/settings/DefaultSettings.h"
#include "modes/collections/Collection.h"
#include "modes/rewards/CollectionReward.h"
#include "modes/rewards/CurrencyReward.h"

#include <algorithm>

namespace Module::Core {

std::shared_ptr<GiftBoxPack> GiftBoxPack::WithRewards(GiftBoxType type, std::shared_ptr<Reward> r1,
                                                      std::shared_ptr<Reward> r2, std::shared_ptr<Reward> r3) {
    auto box = std::make_shared<GiftBoxPack>(type);
    // Add returns the box, so the chain keeps the rewards in the order r1, r2, r3.
    box->Add(std::move(r1)).Add(std::move(r2)).Add(std::move(r3));
    return box;
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::CreateFreeBox(std::shared_ptr<Reward> r1, std::shared_ptr<Reward> r2,
                                                        std::shared_ptr<Reward> r3) {
    return WithRewards(GiftBoxType::Free, std::move(r1), std::move(r2), std::move(r3));
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::CreatePrizeBox(std::shared_ptr<Reward> r1, std::shared_ptr<Reward> r2,
                                                         std::shared_ptr<Reward> r3) {
    return WithRewards(GiftBoxType::Prize, std::move(r1), std::move(r2), std::move(r3));
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::CreatePrizeBox() {
    return std::make_shared<GiftBoxPack>(GiftBoxType::Prize);
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::CreatePremiumBox() {
    return std::make_shared<GiftBoxPack>(GiftBoxType::Premium);
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::CreatePrizeBox(const std::vector<Currency>& currencies,
                                                         const std::string& location, std::int32_t carId,
                                                         IRewardPackListener* listener) {
    // The builder picks the amounts, and ForCar decides what the rewards are booked on.
    return PrizeBox(currencies, listener, ForCar(location, carId));
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::CreatePrizeBox(const std::vector<Currency>& currencies,
                                                         const std::string& location, std::int32_t seasonInd,
                                                         std::int32_t eventInd, IRewardPackListener* listener) {
    return PrizeBox(currencies, listener, ForCareer(location, seasonInd, eventInd));
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::CreatePremiumBox(const std::vector<Currency>& currencies,
                                                           const std::string& location, std::int32_t carId,
                                                           IRewardPackListener* listener) {
    return PremiumBox(currencies, listener, ForCar(location, carId));
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::CreatePremiumBox(const std::vector<Currency>& currencies,
                                                           const std::string& location, std::int32_t seasonInd,
                                                           std::int32_t eventInd, IRewardPackListener* listener) {
    return PremiumBox(currencies, listener, ForCareer(location, seasonInd, eventInd));
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::CreateCarPartBox(const std::string& location,
                                                           const std::vector<Collections::Collection*>& collectables) {
    auto box = std::make_shared<GiftBoxPack>(GiftBoxType::CarParts);
    for (const Collections::Collection* collectable : collectables) {
        // Null entries are skipped, as the reward is made from the object itself; the box then
        // simply holds fewer rewards.
        if (collectable != nullptr) {
            box->Add(CollectionReward::Create(*collectable, location));
        }
    }
    return box;
}

// A player whose cash or gold is above its limit gets the plain amount instead of the premium one.
// The comparison is strict, so a balance equal to the limit still gets the premium amount; other
// fund types always do. The wallet is read when the box is built, so later changes to the balance
// do not alter the reward.
std::int32_t GiftBoxPack::PremiumAmount(const Currency& currency) {
    const DefaultSettings& defaults = DefaultSettings::Instance();
    PlayerInventoryData& wallet = PlayerDB::Inventory();
    const bool richInCash = currency.type == FundType::Cash && wallet.cash > defaults.premiumCashLimit;
    const bool richInGold = currency.type == FundType::Gold && wallet.gold > defaults.premiumGoldLimit;
    return richInCash || richInGold ? currency.value : currency.premiumValue;
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::PrizeBox(const std::vector<Currency>& currencies,
                                                   IRewardPackListener* listener, const MakeReward& make) {
    auto box = std::make_shared<GiftBoxPack>(GiftBoxType::Prize);
    box->listener = listener;
    for (const Currency& currency : currencies) {
        // Currencies without a plain amount add nothing, so the box may stay empty.
        if (currency.value > 0) {
            // Capping the premium amount at 0 makes the plain one count, since GetValue prefers a
            // premium amount that is set: 100 plain and 250 premium become 100 and 0. Both debts
            // are carried over.
            const Currency plain(currency.type, currency.value, std::min(currency.premiumValue, 0), currency.debt,
                                 currency.pdebt);
            box->Add(make(plain));
        }
    }
    return box;
}

std::shared_ptr<GiftBoxPack> GiftBoxPack::PremiumBox(const std::vector<Currency>& currencies,
                                                     IRewardPackListener* listener, const MakeReward& make) {
    auto box = std::make_shared<GiftBoxPack>(GiftBoxType::Premium);
    box->listener = listener;
    for (const Currency& currency : currencies) {
        // A currency without a premium amount has no place in this box, even when it has a plain
        // one.
        if (currency.premiumValue <= 0) {
            continue;
        }
        Currency premium = currency;
        // With both amounts present only one may be paid, so the plain side is cleared. 100 plain
        // and 250 premium become 0 and 250, or 0 and 100 for a player above the limit. A currency
        // with just a premium amount is passed on unchanged and skips the balance check.
        if (currency.value > 0) {
            premium.premiumValue = PremiumAmount(currency);
            premium.value = 0;
        }
        box->Add(make(premium));
    }
    return box;
}

GiftBoxPack::MakeReward GiftBoxPack::ForCar(const std::string& location, std::int32_t carId) {
    // Location and id are captured by copy, so the function does not depend on the caller's
    // arguments staying alive.
    return [location, carId](const Currency& currency) -> std::shared_ptr<Reward> {
        // Create keeps the currency exactly as the builder prepared it, and the car is set
        // afterwards because Create has no parameter for it.
        auto reward = CurrencyReward::Create(currency, location);
        reward->carId = carId;
        return reward;
    };
}

GiftBoxPack::MakeReward GiftBoxPack::ForCareer(const std::string& location, std::int32_t seasonInd,
                                               std::int32_t eventInd) {
    return [location, seasonInd, eventInd](const Currency& currency) -> std::shared_ptr<Reward> {
        // Unlike the car version, this factory normalises the currency, so the amount and debt
        // that do not count are dropped here.
        return CurrencyReward::CreateForCareer(currency, location, seasonInd, eventInd);
    };
}

} // namespace Module::Core
