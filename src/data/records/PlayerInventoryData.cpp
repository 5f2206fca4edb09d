#include "data/records/PlayerInventoryData.h"

#include "data/records/PlayerLogData.h"
#include "data/settings/DefaultSettings.h"

#include <algorithm>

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
