#include "data/records/PlayerInventoryData.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerLogData.h"
#include "data/settings/DefaultSettings.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// A spend of -300 spends 300.
std::int32_t Magnitude(std::int32_t amount) {
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(std::llabs(amount), std::numeric_limits<std::int32_t>::max()));
}

} // namespace

void PlayerInventoryData::Init() {
    const DefaultSettings& settings = DefaultSettings::Instance();
    fuel = settings.minFuelCapacity;
    fuelCapacity = std::clamp(fuelCapacity, settings.minFuelCapacity,
                              std::max(settings.minFuelCapacity, settings.maxFuelCapacity));
    cash = std::max(cash, 0);
    gold = std::max(gold, 0);
    credits = std::max(credits, 0);
}

void PlayerInventoryData::Reset(PlayerLogData& log) {
    log.deletedPurchases = std::move(purchaseData);
    purchaseData.clear();
    offerRejectNum = 0;
    lastCarOfferId = 0;
    purchasedCars.clear();
    cash = loanCash = payedCash = 0;
    gold = loanGold = payedGold = 0;
    credits = loanCredits = payedCredits = 0;
    claimedGiftCredits = 0;
    lastBundleOfferTime = 0;
    lastCarOfferTime = 0;
    displayedOffers.clear();
    offers.clear();
    // The smallest tank, filled: whatever a premium plan adds, the fill is the smallest size.
    fuelCapacity = DefaultSettings::Instance().minFuelCapacity;
    fuel = fuelCapacity;
    nextFuelTime = 0;
    earned.clear();
    spent.clear();
    Init();
}

void PlayerInventoryData::RemoveCarOffers() {
    lastCarOfferId = 0;
    lastCarOfferTime = 0;
    offers.erase(static_cast<std::int32_t>(SkuType::Car));
    offers.erase(static_cast<std::int32_t>(SkuType::CarBundle));
}

template <typename Self> auto PlayerInventoryData::BalanceOf(Self& self, FundType currency) -> decltype(&self.cash) {
    switch (currency) {
    case FundType::Cash:
        return &self.cash;
    case FundType::Gold:
        return &self.gold;
    case FundType::Credits:
        return &self.credits;
    default:
        return nullptr;
    }
}

bool PlayerInventoryData::HasCurrency(const IPurchasable& item) const {
    const std::int32_t price = Magnitude(item.Price());
    if (item.Currency() == FundType::Fuel) {
        return fuel >= price;
    }
    const std::int32_t* balance = BalanceOf(*this, item.Currency());
    return balance != nullptr && *balance >= price;
}

void PlayerInventoryData::Spend(FundType currency, std::int32_t amount, const std::string& location,
                                bool fireCallback) {
    std::int32_t* balance = BalanceOf(*this, currency);
    if (balance == nullptr) {
        return;
    }
    const std::int32_t magnitude = Magnitude(amount);
    *balance -= magnitude;
    TrackSpendCurrency(currency, magnitude, location);
    if (fireCallback && PlayerDB::OnFundChange) {
        PlayerDB::OnFundChange(currency);
    }
}

void PlayerInventoryData::SpendCash(std::int32_t amount, const std::string& location, bool, bool fireCallback) {
    Spend(FundType::Cash, amount, location, fireCallback);
}

void PlayerInventoryData::SpendGold(std::int32_t amount, const std::string& location, bool, bool fireCallback) {
    Spend(FundType::Gold, amount, location, fireCallback);
}

void PlayerInventoryData::SpendCredits(std::int32_t amount, const std::string& location, bool, bool fireCallback) {
    Spend(FundType::Credits, amount, location, fireCallback);
}

void PlayerInventoryData::SpendCurrency(const IPurchasable& item, const std::string& location, bool sendAnalytics,
                                        bool fireCallback) {
    (void)sendAnalytics;
    Spend(item.Currency(), item.Price(), location, fireCallback);
}

void PlayerInventoryData::TrackSpendCurrency(FundType currency, std::int32_t amount, const std::string& location) {
    if (currency != FundType::Cash && currency != FundType::Gold && currency != FundType::Credits) {
        return;
    }
    const std::int32_t magnitude = Magnitude(amount);
    if (magnitude == 0) {
        return;
    }
    spent[currency][location.empty() ? "unknown" : location] += magnitude;
}
