#pragma once

#include "data/records/CarGroup.h"
#include "data/records/Currency.h"
#include "data/records/IPurchasable.h"
#include "data/records/OrderedMap.h"
#include "data/records/PurchasingData.h"
#include "data/records/RecordIo.h"
#include "data/records/SkuType.h"
#include "data/records/SubData.h"
#include "data/records/TimedOffer.h"

#include <cstdint>
#include <string>
#include <vector>

struct PlayerLogData;

// The player's wallet: balances, the earned and spent ledger, loans, the fuel tank, offers, purchase records, the
// premium subscription and deferred purchases.
class PlayerInventoryData {
public:
    static constexpr std::int32_t DEBT_MIN_CASH = 50000;
    static constexpr std::int32_t DEBT_MIN_GOLD = 100;

    // Per currency, per source tag, the sum earned or spent.
    using Ledger = OrderedMap<FundType, OrderedMap<std::string, std::int32_t>>;

    std::int32_t cash = 0;
    std::int32_t loanCash = 0;
    std::int32_t payedCash = 0;
    std::int32_t gold = 0;
    std::int32_t loanGold = 0;
    std::int32_t payedGold = 0;
    std::int32_t credits = 0;
    std::int32_t loanCredits = 0;
    std::int32_t payedCredits = 0;
    std::int32_t claimedGiftCredits = 0;
    std::uint8_t fuelCapacity = 0;
    std::int64_t nextFuelTime = 0;
    Ledger earned;
    Ledger spent;
    std::int32_t offerRejectNum = 0;
    std::int64_t lastBundleOfferTime = 0;
    std::int64_t lastCarOfferTime = 0;
    std::int64_t lastCarBundleOfferTime = 0;
    std::int32_t lastCarOfferId = 0;
    std::int64_t carPurchaseTime = 0;
    std::int64_t carBundlePurchaseTime = 0;
    std::int32_t lastCarBundleOfferId = 0;
    std::vector<std::string> displayedOffers;
    // Product kind -> open offers, in creation order.
    OrderedMap<std::int32_t, std::vector<TimedOffer>> offers;
    std::int64_t purchasedCash = 0;
    std::int64_t purchasedGold = 0;
    std::int32_t purchasedCredits = 0;
    std::vector<PurchasingData> purchaseData;
    std::int64_t lastDeferredPurchase = 0;
    // Purchase token -> product id.
    OrderedMap<std::string, std::string> deferredPurchases;
    // Car ids bought in old versions; only the save-data migration reads them.
    std::vector<std::int32_t> purchasedCars;
    std::int32_t subscriptionNum = 0;
    SubData currentSubscription;

    // First-run set-up: a full tank of the smallest size, the capacity within its limits, no negative balance.
    void Init();
    // The wallet part of a profile reset: purchase records move to the log record, balances, loans, ledger and
    // offers are dropped, the tank is the smallest and full; the purchased totals and the subscription stay.
    void Reset(PlayerLogData& log);

    // Forgets the car offers: the last one made and every open car and car-bundle offer.
    void RemoveCarOffers();

    // The player has the item's price (its magnitude) in the item's currency; false for bundles.
    bool HasCurrency(const IPurchasable& item) const;
    // Lowers the balance by the magnitude and books it under the location; the caller tested the balance.
    void SpendCash(std::int32_t amount, const std::string& location, bool sendAnalytics, bool fireCallback);
    void SpendGold(std::int32_t amount, const std::string& location, bool sendAnalytics, bool fireCallback);
    void SpendCredits(std::int32_t amount, const std::string& location, bool sendAnalytics, bool fireCallback);
    // Spends the item's price in its currency.
    void SpendCurrency(const IPurchasable& item, const std::string& location, bool sendAnalytics, bool fireCallback);
    // Books a spending of cash, gold or credits under the location ("unknown" when empty).
    void TrackSpendCurrency(FundType currency, std::int32_t amount, const std::string& location);
    // A car of the group was bought in the store.
    bool HasPurchasedPremiumCar(Module::Cars::CarGroup group) const;
    // Shortens a repair time by the premium plan's factor; unchanged without a plan.
    void SetPremiumMemberRepairDuration(std::int32_t& totalTime) const;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("cash", self.cash);
        visit("loanCash", self.loanCash);
        visit("payedCash", self.payedCash);
        visit("gold", self.gold);
        visit("loanGold", self.loanGold);
        visit("payedGold", self.payedGold);
        visit("credits", self.credits);
        visit("loanCredits", self.loanCredits);
        visit("payedCredits", self.payedCredits);
        visit("claimedGiftCredits", self.claimedGiftCredits);
        visit("fuel", self.fuel);
        visit("fuelCapacity", self.fuelCapacity);
        visit("nextFuelTime", self.nextFuelTime);
        visit("earned", self.earned);
        visit("spent", self.spent);
        visit("offerRejectNum", self.offerRejectNum);
        visit("lastBundleOfferTime", self.lastBundleOfferTime);
        visit("lastCarOfferTime", self.lastCarOfferTime);
        visit("lastCarBundleOfferTime", self.lastCarBundleOfferTime);
        visit("lastCarOfferId", self.lastCarOfferId);
        visit("carPurchaseTime", self.carPurchaseTime);
        visit("carBundlePurchaseTime", self.carBundlePurchaseTime);
        visit("lastCarBundleOfferId", self.lastCarBundleOfferId);
        visit("displayedOffers", self.displayedOffers);
        visit("offers", self.offers);
        visit("purchasedCash", self.purchasedCash);
        visit("purchasedGold", self.purchasedGold);
        visit("purchasedCredits", self.purchasedCredits);
        visit("purchaseData", self.purchaseData);
        visit("lastDeferredPurchase", self.lastDeferredPurchase);
        visit("deferredPurchases", self.deferredPurchases);
        visit("purchasedCars", self.purchasedCars);
        visit("subscriptionNum", self.subscriptionNum);
        visit("currentSubscription", self.currentSubscription);
    }
    friend void to_json(engine::Json& json, const PlayerInventoryData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, PlayerInventoryData& record) { RecordIo::Read(json, record); }

private:
    // The balance of cash, gold or credits; null for other kinds.
    template <typename Self> static auto BalanceOf(Self& self, FundType currency) -> decltype(&self.cash);
    void Spend(FundType currency, std::int32_t amount, const std::string& location, bool fireCallback);

    // Units in the tank, reached through the fuel-tank rules.
    std::uint8_t fuel = 0;
};
