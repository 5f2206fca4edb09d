#pragma once

#include "data/records/CarBundleProduct.h"
#include "data/records/CarGroup.h"
#include "data/records/Currency.h"
#include "data/records/IPremiumPlan.h"
#include "data/records/IPurchasable.h"
#include "data/records/OrderedMap.h"
#include "data/records/PurchasingData.h"
#include "data/records/Sku.h"
#include "data/records/SkuType.h"
#include "data/records/SubData.h"
#include "data/records/TimedOffer.h"
#include "engine/core/JsonFwd.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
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

    // Balances. Bundles have none; fuel is the tank's content.
    std::int32_t GetCurrency(FundType type);
    // What the player lacks of a price in cash, gold or credits (negative when there is more); 0 for other kinds.
    std::int32_t GetInsufficient(FundType type, std::int32_t price) const;
    // The same for the magnitude of the item's price.
    std::int32_t GetInsufficient(const IPurchasable& item) const;
    // The balance is at least the amount's magnitude.
    bool OwnCash(std::int32_t amount) const { return Owns(FundType::Cash, amount); }
    bool OwnGold(std::int32_t amount) const { return Owns(FundType::Gold, amount); }
    bool OwnCredits(std::int32_t amount) const { return Owns(FundType::Credits, amount); }
    // The player has the item's price (its magnitude) in the item's currency or fuel; false for bundles.
    bool HasCurrency(const IPurchasable& item);

    // Lowers the balance by the magnitude and books it under the location; the caller tested the balance, so a
    // balance may go below 0 until the next Init. The analytics flag has no effect.
    void SpendCash(std::int32_t amount, const std::string& location, bool sendAnalytics, bool fireCallback);
    void SpendGold(std::int32_t amount, const std::string& location, bool sendAnalytics, bool fireCallback);
    void SpendCredits(std::int32_t amount, const std::string& location, bool sendAnalytics, bool fireCallback);
    // Spends the item's price in its currency, or takes it from the tank; nothing for bundles.
    void SpendCurrency(const IPurchasable& item, const std::string& location, bool sendAnalytics, bool fireCallback);
    // Adds to the balance of cash, gold or credits without booking (the store books its own); nothing when
    // negative. The earn event carries the balance before (0 for other kinds).
    void EarnWithoutTrack(FundType type, std::int32_t value, bool fireCallback, engine::Vector3 fromPos = {},
                          float delay = 0.0f);
    // Adds to the balance and books the earning under the location, which may open or grow a loan.
    void Earn(FundType type, std::int32_t value, const std::string& location, bool fireCallback,
              engine::Vector3 fromPos = {});
    // The same with the currency's kind and plain value.
    void Earn(const Currency& currency, const std::string& location, bool fireCallback, engine::Vector3 fromPos = {});
    // Books an earning of cash, gold or credits under the location ("unknown" when empty), then applies the loan
    // rule to it.
    void TrackEarnCurrency(FundType currency, std::int32_t amount, const std::string& location);
    // Books a spending of cash, gold or credits under the location ("unknown" when empty).
    void TrackSpendCurrency(FundType currency, std::int32_t amount, const std::string& location);
    // Counts credits claimed from gift boxes and daily rewards and stamps the claim in the metrics record.
    void ClaimExtraGiftCredits(std::int32_t amount);

    // The earned ledger of the kind has an entry under any of the tags; false for an empty list.
    bool HasEarned(FundType type, const std::vector<std::string>& locations) const;
    // The spent ledger of some currency has an entry under the tag.
    bool HasSpentFor(const std::string& location) const;

    // Loans. An ordinary earning of cash or gold adds a share of itself to the loan while the balance is high;
    // rewards made while a loan is open withhold a debt, which the claim books against the loan. Never shown.
    void SaveLoan(FundType type, std::int32_t amount, const std::string& location);
    bool HasDebt() const;
    // The loan of cash, gold or credits is open; false for other kinds.
    bool HasDebtFor(FundType type) const;
    // The share of a reward the player keeps, by balance, premium plan and whether the kind was ever bought; 0
    // for other kinds.
    float GetDebtPercent(FundType type) const;
    // The reward split into the amounts kept and the debts withheld; changes no field.
    Currency PrepareDebt(const Currency& currency) const;
    // The split of one amount: `payment` becomes the part kept, `debt` the part withheld.
    void PrepareDebtCash(std::int32_t& payment, std::int32_t& debt) const;
    void PrepareDebtGold(std::int32_t& payment, std::int32_t& debt) const;
    void PrepareDebtCredits(std::int32_t& payment, std::int32_t& debt) const;
    // Books the reward's effective debt against the loan of its kind.
    void PayDebt(const Currency& currency);
    void PayCash(std::int32_t amount) { Pay(FundType::Cash, amount); }
    void PayGold(std::int32_t amount) { Pay(FundType::Gold, amount); }
    void PayCredits(std::int32_t amount) { Pay(FundType::Credits, amount); }

    // The fuel tank: whole units, refilled one per refill interval by the game clock, larger with bought
    // upgrades and with a running premium plan. Reading the content lowers it to the usable size.
    std::uint8_t Fuel();
    // Stores the content, lowered to the usable size (and raised to 0).
    void SetFuel(std::int32_t value);
    // The usable size: the bought size, plus the plan's extra units while a plan runs.
    std::uint8_t FullFuelCapacity();
    // Sets the bought size, kept within the smallest and largest tank.
    void SetFullFuelCapacity(std::int32_t value);
    bool OwnFuel(std::int32_t amount) { return Fuel() >= amount; }
    bool IsFuelFull() { return Fuel() == FullFuelCapacity(); }
    bool IsTankFullUpgraded() const;
    // The game clock reached the next refill time (always, while none is pending).
    bool IsNextFuelTimeExpired() const;
    // One refill interval of the player's tank from now.
    static std::int64_t GetNextFuelTime();
    void SetNewFuelTime();
    // Takes units for a race; a full tank (or a due refill) starts a fresh refill interval. Nothing when the
    // tank holds less, or for a negative amount.
    void SpendFuel(std::int32_t amount);
    // Adds units up to the usable size; a full tank stops the refill clock.
    void Refuel(std::int32_t amount);
    // The refill tick: adds the units that came due and moves the refill time on by one interval. True when
    // units were added.
    bool CheckFuelTimeUp();
    // Grants a larger tank; the new room of a full tank starts refilling. Nothing when the tank is as large.
    void UpgradeFuelTank(std::int32_t capacity);
    // Takes back a refunded tank upgrade of that many extra units.
    void RemoveFuelUpgrade(std::int32_t productAmount);

    // A car of the group was bought in the store.
    bool HasPurchasedPremiumCar(Module::Cars::CarGroup group) const;
    // Shortens a repair time by the premium plan's factor; unchanged without a plan.
    void SetPremiumMemberRepairDuration(std::int32_t& totalTime) const;
    // Opens an offer of the product unless one of its id is open; `unique` first drops the kind's other offers.
    void CreateOffer(Sku& product, bool unique);
    // The first offer of the product's kind with its id and its position; the empty offer and -1 when none.
    TimedOffer GetOffer(const Sku& product, int& index) const;
    // The kind has offers; an empty list of it is dropped.
    bool CheckOfferSkuTypeExist(SkuType kind);
    // The valid offer of the kind that ends first (a tie goes to the later one); expired and invalid offers are
    // dropped, and the ids of expired limited offers remembered once.
    TimedOffer GetActiveOfferFor(SkuType kind);
    // The same among the kind's car and car-bundle offers of the groups; the kind's other offers are left alone.
    TimedOffer GetActiveOfferFor(const std::vector<Module::Cars::CarGroup>& carGroups, SkuType kind);
    // The first live offer of the product among the kind's, after its expired ones are dropped; the empty offer
    // when none.
    TimedOffer GetActiveOffer(SkuType kind, const std::string& productId);
    // The first live offer of the kind about that car (or car group, for bundles), after its expired and invalid
    // ones are dropped; the empty offer when none.
    TimedOffer GetActiveOffer(SkuType kind, std::int32_t dataId);
    // The product was offered and ran out at least `limit` times; false for a limit of 0.
    bool IsOffered(const std::string& productId, int limit) const;
    // Which car offer to make for the group: Bundle (none), CarBundle or Car.
    SkuType DetermineCarOfferType(Module::Cars::CarGroup group);
    // An open car or car-bundle offer concerns the group; drops the ended ones on the way.
    bool CarGroupOfferExists(Module::Cars::CarGroup group);
    // Drops the product's offers (of its kind, with its id).
    void RemoveOffer(const Sku& product);
    void RemoveOffer(SkuType kind) { offers.erase(static_cast<std::int32_t>(kind)); }
    // Drops the kind's ended and invalid offers, and its live ones of the car (single-car or bundle holding it).
    void RemoveOffer(SkuType kind, std::int32_t carId);
    // Drops the car and car-bundle offers of the car.
    void RemoveCarOffer(std::int32_t carId);
    // Drops the car offers of the bundle's cars, then the bundle's offers.
    void RemoveCarBundleOffer(const CarBundleProduct& bundle);
    // Over all kinds, the valid offer that ends first (the first found on a tie); the empty offer when none.
    TimedOffer GetLatestOffer() const;
    // Offers of the kind, ended ones included.
    int GetOfferCountFor(SkuType kind) const;
    // Offers of all kinds that have not ended.
    int GetActiveOffers() const;
    // A bundle offer is open, or the player turned down five offers and a day has passed since the last bundle one.
    bool CanOfferBundle();
    // A new car offer may be made, given the open car offers and the offers and car purchases of the last `time` s.
    bool CanOfferPremiumCar(std::int64_t time) const;

    // Books a completed real-money purchase: a currency pack's amounts count as bought and are booked (the store
    // raises the balances), its offers end and the save is written; a car's or bundle's offers end; the purchase
    // is recorded.
    void SetPurchased(const Sku& product);
    // Appends the purchase's record; products other than currency packs are recorded once.
    void SavePurchaseData(const Sku& product);
    bool IsPurchased(const std::string& productId) const;
    // Drops every record of the product (a refund).
    void RemovePurchase(const Sku& product);
    // The product's pack stays within the currency's purchase cap.
    bool CanPurchaseCurrency(const Sku& product) const;

    // The running plan; null without one.
    const IPremiumPlan* GetPremiumPlanData() const { return currentSubscription.GetActivePlan(); }
    bool WasPremium() const { return currentSubscription.WasPremium(); }
    // Starts the plan from now, in place of any running one. A tank full at its plain size starts filling the
    // plan's extra room; a renewal over a full tank keeps the refill clock off.
    void SubscribeToPremiumPlan(const IPremiumPlan& plan);
    // Raises cash by the running plan's cash share; unchanged without a plan.
    void SetPremiumMemberCash(std::int32_t& cash) const;
    // Each amount raised by the running plan's share of its kind; unchanged without a plan.
    Currency SetPremiumMemberCurrency(const Currency& currency) const;
    // Remembers a purchase waiting for payment under its token; a token already known only updates its product.
    void SaveDeferredPurchase(const Sku* product);
    bool IsDeferredPurchase(const std::string& orderId) const;
    bool IsDeferredPurchaseProduct(const std::string& productId) const;
    // The token of the first deferred purchase of the product; empty when none.
    std::string GetDeferredPurchaseId(const std::string& productId) const;
    // The store dropped the deferred purchase: its entry and its pending try-car order go.
    void CancelDeferredPurchase(const std::string& orderId);
    // The store reports the deferred purchase paid: a pending try-car order completes, else the inbox is told.
    void VerifyDeferredPurchase(Sku& product);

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
    friend void to_json(engine::Json& json, const PlayerInventoryData& record);
    friend void from_json(const engine::Json& json, PlayerInventoryData& record);

private:
    // The balance, loan and repaid total of cash, gold or credits; all null for other kinds.
    template <typename Int> struct Account {
        Int* balance = nullptr;
        Int* loan = nullptr;
        Int* payed = nullptr;
    };
    template <typename Self>
    static auto AccountOf(Self& self, FundType currency) -> Account<std::remove_pointer_t<decltype(&self.cash)>>;

    bool Owns(FundType type, std::int32_t amount) const;
    // The walk of GetActiveOfferFor over the kind's offers that `concerns` accepts.
    TimedOffer ActiveOfferAmong(SkuType kind, const std::function<bool(const TimedOffer&)>& concerns);
    // Counts a bought pack of cash, gold or credits and books it under the tag; nothing for other kinds.
    void AddPurchased(FundType currency, std::int32_t amount, const std::string& tag);
    void Spend(FundType currency, std::int32_t amount, const std::string& location, bool fireCallback);
    void PrepareDebtOf(FundType type, std::int32_t& payment, std::int32_t& debt) const;
    void Pay(FundType type, std::int32_t amount);
    // The bought size raised to the smallest tank, then lowered to the largest.
    static std::uint8_t ClampedCapacity(std::int32_t value);
    // The refill interval of the bought size.
    std::int32_t RefillInterval() const;
    static void RaiseFuelChanged();

    // Units in the tank, reached through the fuel-tank rules.
    std::uint8_t fuel = 0;
};
