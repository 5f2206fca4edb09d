#include "data/PlayerDataTest.h"
#include "data/records/BundleProduct.h"
#include "data/records/CarBundleProduct.h"
#include "data/records/CarProduct.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/TimedOffer.h"
#include "data/records/VehicleData.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/StoreServices.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>

namespace data_test {
namespace {

// A product whose kind and currency are chosen freely by the test, for cases that need no more
// than the common product fields.
class Pack : public Sku {
public:
    Pack(SkuType kind, FundType currency) : kind(kind), currency(currency) {}
    SkuType GetSkuType() const override { return kind; }
    // This answer separates currency packs from items: packs are recorded at each purchase and
    // reset the offer rejections, while an item such as a car is recorded once.
    bool IsCurrency() const override {
        return kind == SkuType::Cash || kind == SkuType::Gold || kind == SkuType::Credit || kind == SkuType::FuelTank;
    }
    FundType GetCurrency() const override { return currency; }

    SkuType kind;
    FundType currency;
};

// A catalogue of products by id and one premium plan.
class Catalogue : public StoreServices, public IPremiumPlan {
public:
    // The plan started by the fixture must carry this id, because GetSubscription resolves no
    // other.
    static constexpr const char* PlanId = "premium.week";

    const IPremiumPlan* GetSubscription(const std::string& id) override { return id == PlanId ? this : nullptr; }
    std::int16_t FuelCapacity() const override { return 4; }
    // An unknown id gives null. Cases rely on this to have an offer whose product is no longer in
    // the catalogue.
    Sku* GetSku(const std::string& id) override {
        const auto found = products.find(id);
        return found == products.end() ? nullptr : found->second;
    }
    // A limit of 0 means that gold purchases are not capped.
    std::int64_t GoldPurchaseLimit() override { return goldLimit; }
    void SendDeferredPurchaseMessage(const Sku&) override { ++deferredMessages; }

    // The pointers are not owned; the fixture or the test itself has to keep the products alive
    // while the inventory may look them up.
    std::map<std::string, Sku*> products;
    std::int64_t goldLimit = 0;
    int deferredMessages = 0;
};

// Counts how often the backend client's cache is cleared.
class CacheCountingOnline : public RecordingOnline {
public:
    void ClearCache() override { ++cacheClears; }
    int cacheClears = 0;
};

// The groups of the catalogue cars a test names.
class CarGroups : public CarCatalogueServices {
public:
    // A car that is not listed has no group, which stands for a car outside the catalogue.
    std::optional<Module::Cars::CarGroup> GetCarGroup(std::int32_t carId) override {
        const auto found = groups.find(carId);
        return found == groups.end() ? std::nullopt : std::optional(found->second);
    }
    std::map<std::int32_t, Module::Cars::CarGroup> groups;
};

class StoreTest : public PlayerDataTest {
protected:
    static PlayerInventoryData& Inventory() { return PlayerDB::Inventory(); }
    // A plan bought now that runs for a day.
    void StartPlan() {
        // The end comes before the start in this initializer; 86400 is one day in seconds.
        Inventory().currentSubscription = {Catalogue::PlanId, UTCTime::Time() + 86400, UTCTime::Time()};
    }
    // Adding the same id twice redirects the catalogue to the newer pack, while the earlier one
    // stays alive in the fixture.
    Pack& Add(const std::string& id, SkuType kind = SkuType::Gold, FundType currency = FundType::Gold) {
        auto& pack = packs.emplace_back(std::make_unique<Pack>(kind, currency));
        pack->id = id;
        catalogue.products[id] = pack.get();
        return *pack;
    }

    // A catalogue product of the store that the test keeps alive.
    template <typename Product> Product& AddProduct(const std::string& id, std::int32_t timeLimit = 0) {
        auto product = std::make_unique<Product>();
        product->id = id;
        product->timeLimit = timeLimit;
        // The reference is taken before ownership moves into the list, as `product` is null after
        // the move. The object itself stays where it is, so the reference and the catalogue's
        // pointer remain valid.
        Product& added = *product;
        catalogue.products[id] = product.get();
        products.push_back(std::move(product));
        return added;
    }
    CarProduct& AddCar(const std::string& id, std::int32_t carId, std::int32_t timeLimit = 0) {
        CarProduct& car = AddProduct<CarProduct>(id, timeLimit);
        car.carId = carId;
        return car;
    }
    // Lists the stored offers in order without pruning any, unlike the lookups of the inventory. A
    // kind without a list and a kind with an empty list both give an empty result; cases that must
    // tell them apart ask `offers.contains`.
    static std::vector<std::string> OfferIds(SkuType kind) {
        std::vector<std::string> ids;
        if (const std::vector<TimedOffer>* list = Inventory().offers.Find(static_cast<std::int32_t>(kind))) {
            for (const TimedOffer& offer : *list) {
                ids.push_back(offer.id);
            }
        }
        return ids;
    }

    Catalogue catalogue;
    CacheCountingOnline countingOnline;
    CarGroups carGroups;
    // Held through pointers so that references returned by Add survive when the vector grows.
    std::vector<std::unique_ptr<Pack>> packs;
    std::vector<std::unique_ptr<Sku>> products;
    // These come after the objects they refer to. Members are destroyed in reverse order, so the
    // installations go first, while the services still exist.
    testing_support::ScopedService<StoreServices> installedStore{catalogue};
    testing_support::ScopedService<OnlineServices> installedOnline{countingOnline};
    testing_support::ScopedService<CarCatalogueServices> installedCars{carGroups};
};

TEST_F(StoreTest, ASecondOfferOfTheSameProductChangesNothing) {
    Pack& pack = Add("gold.offer");
    pack.offer = true;
    int added = 0;
    // The handler captures a local by reference, so it has to be removed before the test ends;
    // `this` is the key that ties Add and Remove together.
    PlayerDB::OnOfferAdded.Add(this, [&added](std::string) { ++added; });
    Inventory().CreateOffer(pack, false);
    // The pack came without a time limit, and creating the offer writes the default of one day
    // back into the product.
    EXPECT_EQ(pack.timeLimit, 86400);
    At(50);
    // Created 50 seconds later, a renewed offer would end at start + 86450. The end stays at start
    // + 86400 and the event does not fire again.
    Inventory().CreateOffer(pack, false);
    PlayerDB::OnOfferAdded.Remove(this);
    int index = -1;
    // GetOffer also reports the position in the list of its kind through `index`.
    const TimedOffer offer = Inventory().GetOffer(pack, index);
    EXPECT_EQ(index, 0);
    EXPECT_EQ(offer.expires, start + 86400);
    EXPECT_EQ(Inventory().offers[static_cast<std::int32_t>(SkuType::Gold)].size(), 1u);
    EXPECT_EQ(added, 1);
}

TEST_F(StoreTest, TheEarliestEndWinsAndATieGoesToTheLaterOffer) {
    Pack& a = Add("a");
    Pack& b = Add("b");
    Pack& c = Add("c");
    a.timeLimit = 1000;
    b.timeLimit = 900;
    c.timeLimit = 900;
    Inventory().CreateOffer(a, false);
    Inventory().CreateOffer(b, false);
    // The offer with 900 seconds beats the one with 1000, although it was created later.
    EXPECT_EQ(Inventory().GetActiveOfferFor(SkuType::Gold).id, "b");
    Inventory().CreateOffer(c, false);
    // Both b and c end at 900, and the one further back in the list wins.
    EXPECT_EQ(Inventory().GetActiveOfferFor(SkuType::Gold).id, "c");
}

TEST_F(StoreTest, AnExpiredLimitedOfferIsRememberedOnce) {
    Pack& pack = Add("limited");
    pack.offerNum = 2;
    pack.timeLimit = 10;
    Inventory().CreateOffer(pack, false);
    // An offer is over at the very second of its end: created at start with a limit of 10, it no
    // longer counts at start + 10.
    At(10);
    EXPECT_TRUE(Inventory().GetActiveOfferFor(SkuType::Gold).id.empty());
    // Dropping the last offer of a kind removes the kind's entry too, so no empty list is left
    // behind by this lookup.
    EXPECT_FALSE(Inventory().offers.contains(static_cast<std::int32_t>(SkuType::Gold)));
    Inventory().CreateOffer(pack, false);
    At(30);
    // Called for its side effect: this lookup is what would drop the ended offer and note its id a
    // second time.
    Inventory().GetActiveOfferFor(SkuType::Gold);
    EXPECT_EQ(Inventory().displayedOffers, std::vector<std::string>{"limited"});
    // With the id noted once, a count of 1 is reached and a count of 2 is not. A count of 0
    // answers false even though the id is in the list.
    EXPECT_FALSE(Inventory().IsOffered("limited", 0));
    EXPECT_TRUE(Inventory().IsOffered("limited", 1));
    EXPECT_FALSE(Inventory().IsOffered("limited", 2));
}

struct CarOfferCase {
    const char* name;
    // Seconds between the purchase of the car bundle and now.
    std::int64_t sinceBundlePurchase;
    SkuType expected;
};

class CarOfferTest : public StoreTest, public testing::WithParamInterface<CarOfferCase> {};

// Whatever the offer times say, a car bundle bought within two days asks for another car bundle.
TEST_P(CarOfferTest, ARecentCarBundlePurchaseAsksForACarBundle) {
    // Everything except the bundle purchase is the same in both cases: the last bundle offer is
    // newer than the last car offer, a car has just been bought and two bundles are on offer. The
    // second case shows that this alone leads to a car.
    Inventory().lastCarBundleOfferTime = start - 5;
    Inventory().lastCarOfferTime = start - 10;
    Inventory().carPurchaseTime = start;
    Inventory().carBundlePurchaseTime = start - GetParam().sinceBundlePurchase;
    Inventory().offers[static_cast<std::int32_t>(SkuType::CarBundle)] = {TimedOffer{"x", 0, start + 1000, false},
                                                                         TimedOffer{"y", 0, start + 1000, false}};
    EXPECT_EQ(Inventory().DetermineCarOfferType(Module::Cars::CarGroup::GRC), GetParam().expected);
}

// Two days are 172800 seconds, and the window excludes its end: 172799 still asks for a car
// bundle, 172800 does not.
INSTANTIATE_TEST_SUITE_P(PlayerInventoryData, CarOfferTest,
                         testing::Values(CarOfferCase{"TwoDaysLessASecond", 172799, SkuType::CarBundle},
                                         CarOfferCase{"TwoDays", 172800, SkuType::Car}),
                         [](const testing::TestParamInfo<CarOfferCase>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ABundleOfferNeedsFiveRejectionsAndADay) {
    // One second short of a day, so the five rejections are not enough yet; At(1) completes the
    // 86400 seconds.
    Inventory().lastBundleOfferTime = start - 86399;
    Inventory().offerRejectNum = 5;
    EXPECT_FALSE(Inventory().CanOfferBundle());
    At(1);
    EXPECT_TRUE(Inventory().CanOfferBundle());
    Inventory().offerRejectNum = 4;
    EXPECT_FALSE(Inventory().CanOfferBundle());
    Pack& bundle = Add("bundle", SkuType::Bundle, FundType::Bundle);
    Inventory().CreateOffer(bundle, false);
    // There are still just 4 rejections, but an open bundle offer lets the check pass without the
    // fifth.
    EXPECT_TRUE(Inventory().CanOfferBundle());
    EXPECT_EQ(Inventory().GetActiveOffers(), 1);
    EXPECT_EQ(Inventory().GetOfferCountFor(SkuType::Bundle), 1);
}

TEST_F(StoreTest, ACarsOffersGoWithItAndTheLatestOfferEndsFirst) {
    auto car = std::make_unique<CarProduct>();
    car->id = "car.7";
    car->carId = 7;
    car->timeLimit = 500;
    auto bundle = std::make_unique<CarBundleProduct>();
    bundle->id = "bundle.7";
    // Car 7 is the second entry, so a match has to search the whole list and not just its first
    // car.
    bundle->cars = {6, 7};
    bundle->timeLimit = 400;
    // The catalogue holds plain pointers while the locals own the products, so both must live
    // until the last inventory call of this test.
    catalogue.products[car->id] = car.get();
    catalogue.products[bundle->id] = bundle.get();
    Inventory().CreateOffer(*car, false);
    Inventory().CreateOffer(*bundle, false);
    // The bundle ends at 400 and the car offer at 500.
    EXPECT_EQ(Inventory().GetLatestOffer().id, "bundle.7");
    // No offer concerns car 8, so both remain. Removing car 7 then takes its own offer and the
    // bundle that merely contains it.
    Inventory().RemoveCarOffer(8);
    EXPECT_EQ(Inventory().GetActiveOffers(), 2);
    Inventory().RemoveCarOffer(7);
    EXPECT_EQ(Inventory().GetActiveOffers(), 0);
    EXPECT_TRUE(Inventory().GetLatestOffer().id.empty());
}

TEST_F(StoreTest, PurchasesAreRecordedOnceForItemsAndEveryTimeForPacks) {
    Pack& car = Add("car", SkuType::Car, FundType::Cash);
    Pack& cash = Add("cash", SkuType::Cash, FundType::Cash);
    Inventory().SavePurchaseData(car);
    Inventory().SavePurchaseData(car);
    Inventory().SavePurchaseData(cash);
    Inventory().SavePurchaseData(cash);
    // Another purchase in between does not make the car count as new. The five calls leave one
    // record for the car and two for the cash pack.
    Inventory().SavePurchaseData(car);
    ASSERT_EQ(Inventory().purchaseData.size(), 3u);
    EXPECT_EQ(Inventory().purchaseData[0].date, start);
    // Removes both records of the pack, not just the latest, leaving the car's.
    Inventory().RemovePurchase(cash);
    EXPECT_EQ(Inventory().purchaseData.size(), 1u);
    EXPECT_TRUE(Inventory().IsPurchased("car"));
}

TEST_F(StoreTest, GoldPacksStayWithinTheirCap) {
    Pack& pack = Add("gold", SkuType::Gold, FundType::Gold);
    pack.amount = 200;
    Inventory().purchasedGold = 900;
    // With the limit at 0 even 900 + 200 passes.
    EXPECT_TRUE(Inventory().CanPurchaseCurrency(pack));
    catalogue.goldLimit = 1000;
    // 900 + 200 = 1100 is over the limit of 1000. The smaller pack below lands exactly on it and
    // is allowed, so the limit itself is included.
    EXPECT_FALSE(Inventory().CanPurchaseCurrency(pack));
    pack.amount = 100;
    EXPECT_TRUE(Inventory().CanPurchaseCurrency(pack));
}

// Acts as store and plan at once: the inherited GetSubscription returns this object, so the
// percentages below are the ones applied.
class PercentPlan : public Catalogue {
public:
    std::int16_t CashPercent() const override { return 25; }
    std::int16_t GoldPercent() const override { return 50; }
    std::int16_t RepairTimeReduction() const override { return 30; }
};

TEST_F(StoreTest, APlanScalesRewardsAndRepairs) {
    PercentPlan plan;
    // Takes the place of the fixture's catalogue, whose plan does not override these percentages.
    StoreServices::Install(&plan);
    std::int32_t repair = 600;
    std::int32_t cash = 1000;
    Inventory().SetPremiumMemberRepairDuration(repair);
    // Without a running plan the duration must come back unchanged, even though the store has a
    // plan to sell.
    EXPECT_EQ(repair, 600);
    StartPlan();
    Inventory().SetPremiumMemberRepairDuration(repair);
    Inventory().SetPremiumMemberCash(cash);
    // The repair loses 30 percent, 600 - 180 = 420, and the cash gains 25 percent, 1000 + 250 =
    // 1250.
    EXPECT_EQ(repair, 420);
    EXPECT_EQ(cash, 1250);
    // The bonus applies to the value, 10 + 5 = 15; the debt of 2 stays as it was, so a plan does
    // not raise what is repaid.
    EXPECT_EQ(Inventory().SetPremiumMemberCurrency(Currency(FundType::Gold, 10, 0, 2)),
              Currency(FundType::Gold, 15, 0, 2));
}

TEST_F(StoreTest, ADeferredTokenIsKeptOnce) {
    Pack& pack = Add("gold");
    pack.lastPurchaseToken = "token";
    Inventory().SaveDeferredPurchase(&pack);
    At(10);
    // The token is already kept, so there is no second entry, no second message, and the time of
    // the last deferral stays at start instead of moving to start + 10.
    Inventory().SaveDeferredPurchase(&pack);
    EXPECT_EQ(Inventory().deferredPurchases.size(), 1u);
    EXPECT_EQ(Inventory().lastDeferredPurchase, start);
    EXPECT_EQ(catalogue.deferredMessages, 1);
    EXPECT_TRUE(Inventory().IsDeferredPurchase("token"));
    EXPECT_TRUE(Inventory().IsDeferredPurchaseProduct("gold"));
    EXPECT_FALSE(Inventory().IsDeferredPurchase(""));
    EXPECT_EQ(Inventory().GetDeferredPurchaseId("gold"), "token");

    pack.lastPurchaseToken = "other";
    // The pack now carries another token, so verifying it must leave the entry kept under the
    // first token alone.
    Inventory().VerifyDeferredPurchase(pack);
    EXPECT_EQ(Inventory().deferredPurchases.size(), 1u);
    // Spaces around the token are ignored when it is matched.
    Inventory().CancelDeferredPurchase(" token ");
    EXPECT_TRUE(Inventory().deferredPurchases.empty());
}

// Only the offers of the groups asked for are weighed or pruned; the rest stay as they are.
TEST_F(StoreTest, TheActiveCarOfferOfSomeGroupsLeavesTheOtherGroupsAlone) {
    using Module::Cars::CarGroup;
    // Car 9 is left out on purpose, so its offer belongs to no group.
    carGroups.groups = {{1, CarGroup::GRC}, {2, CarGroup::LEGEND}, {3, CarGroup::LEGEND}};
    Inventory().CreateOffer(AddCar("car.1", 1, 1000), false);
    Inventory().CreateOffer(AddCar("car.2", 2, 500), false);
    Inventory().CreateOffer(AddCar("car.3", 3, 50), false);
    // Not a catalogue car, and not a catalogue product at all.
    Inventory().CreateOffer(AddCar("car.9", 9, 100), false);
    Inventory().offers[static_cast<std::int32_t>(SkuType::Car)].push_back(TimedOffer{"gone", 0, start + 10, false});
    // By now the offers of car.3, ended at 50, and of "gone", ended at 10, are over.
    At(60);

    EXPECT_EQ(Inventory().GetActiveOfferFor({CarGroup::GRC}, SkuType::Car).id, "car.1");
    // Both ended offers are still listed, because neither belongs to the group asked for.
    EXPECT_EQ(OfferIds(SkuType::Car), (std::vector<std::string>{"car.1", "car.2", "car.3", "car.9", "gone"}));
    EXPECT_EQ(Inventory().GetActiveOfferFor({CarGroup::GRC, CarGroup::LEGEND}, SkuType::Car).id, "car.2");
    // Asking for LEGEND as well prunes car.3. Between the remaining two, car.2 wins with its end
    // at 500 against 1000. The offer of car.9 ends sooner, at 100, but has no group and is not
    // weighed.
    EXPECT_EQ(OfferIds(SkuType::Car), (std::vector<std::string>{"car.1", "car.2", "car.9", "gone"}));
    EXPECT_TRUE(Inventory().GetActiveOfferFor({CarGroup::RX}, SkuType::Car).id.empty());

    auto& bundle = AddProduct<CarBundleProduct>("bundle.rx", 300);
    // For a bundle the group is read from the product itself, so it needs no entry in the car
    // catalogue.
    bundle.carGroup = CarGroup::RX;
    Inventory().CreateOffer(bundle, false);
    EXPECT_EQ(Inventory().GetActiveOfferFor({CarGroup::RX}, SkuType::CarBundle).id, "bundle.rx");
    EXPECT_TRUE(Inventory().GetActiveOfferFor({CarGroup::GRC}, SkuType::CarBundle).id.empty());
}

TEST_F(StoreTest, AnOfferLookedUpByProductDropsTheKindsEndedOffers) {
    Pack& a = Add("a");
    Pack& b = Add("b");
    a.timeLimit = 10;
    b.timeLimit = 100;
    Inventory().CreateOffer(a, false);
    Inventory().CreateOffer(b, false);
    At(10);
    // Asking for an ended offer gives an empty one and drops it from the list, while b keeps its
    // place.
    EXPECT_TRUE(Inventory().GetActiveOffer(SkuType::Gold, "a").id.empty());
    EXPECT_EQ(Inventory().GetActiveOffer(SkuType::Gold, "b").expires, start + 100);
    EXPECT_EQ(OfferIds(SkuType::Gold), std::vector<std::string>{"b"});
    At(100);
    // The empty offer is marked by an end of -1 besides its empty id.
    EXPECT_EQ(Inventory().GetActiveOffer(SkuType::Gold, "b").expires, -1);
    EXPECT_FALSE(Inventory().offers.contains(static_cast<std::int32_t>(SkuType::Gold)));
}

TEST_F(StoreTest, AnOfferLookedUpByCarDropsTheKindsEndedAndInvalidOffers) {
    Inventory().CreateOffer(AddCar("car.1", 1, 100), false);
    Inventory().CreateOffer(AddCar("car.2", 2, 200), false);
    // No catalogue product: never valid.
    Inventory().offers[static_cast<std::int32_t>(SkuType::Car)].push_back(TimedOffer{"gone", 5, start + 500, false});
    // The added offer names car 5 and still has 500 seconds left, yet it is refused for want of a
    // product and dropped from the list.
    EXPECT_TRUE(Inventory().GetActiveOffer(SkuType::Car, 5).id.empty());
    EXPECT_EQ(Inventory().GetActiveOffer(SkuType::Car, 2).id, "car.2");
    EXPECT_EQ(OfferIds(SkuType::Car), (std::vector<std::string>{"car.1", "car.2"}));
    // Both offers are over, car.2 exactly at this second. Unlike the lookup by product id, this
    // one keeps the kind's entry after emptying its list.
    At(200);
    EXPECT_TRUE(Inventory().GetActiveOffer(SkuType::Car, 1).id.empty());
    // The emptied list stays until the kind is next asked for.
    EXPECT_TRUE(Inventory().offers.contains(static_cast<std::int32_t>(SkuType::Car)));
    EXPECT_EQ(Inventory().GetOfferCountFor(SkuType::Car), 0);
    EXPECT_FALSE(Inventory().CheckOfferSkuTypeExist(SkuType::Car));
}

struct PackCase {
    const char* name;
    SkuType kind;
    FundType currency;
    // Whether the pack is sold as an offer; this decides the tag and whether the removal event
    // fires.
    bool offer;
    const char* tag;
};

class PurchasedPackTest : public StoreTest, public testing::WithParamInterface<PackCase> {};

// The store raises the balance itself; here the pack counts as bought, is booked under its tag (never opening a
// loan), ends its offers and is saved together with its purchase record.
TEST_P(PurchasedPackTest, ABoughtPackIsBookedUnderItsTagAndSavedWithItsRecord) {
    const PackCase& c = GetParam();
    Pack& pack = Add("pack", c.kind, c.currency);
    pack.amount = 500;
    pack.offer = c.offer;
    // An offer is created even for the packs sold from the shop, to show that the purchase ends it
    // in either case.
    Inventory().CreateOffer(pack, false);
    // High balances on purpose: an ordinary earning of this size would add to a loan, so the zero
    // loans below show that the tag prevents it.
    Inventory().cash = 600000;
    Inventory().gold = 2000;
    Inventory().offerRejectNum = 3;
    std::vector<std::string> removed;
    PlayerDB::OnOfferRemoved.Add(this, [&removed](std::string id) { removed.push_back(id); });

    Inventory().SetPurchased(pack);
    PlayerDB::OnOfferRemoved.Remove(this);

    PlayerInventoryData& inventory = Inventory();
    // The counters start at zero, so a sum of 500 means that the amount was counted once and in a
    // single currency.
    EXPECT_EQ(inventory.purchasedCash + inventory.purchasedGold + inventory.purchasedCredits, 500);
    EXPECT_EQ(inventory.earned[c.currency][c.tag], 500);
    // Still the starting balance: the purchase is booked without being added here a second time.
    EXPECT_EQ(inventory.cash, 600000);
    EXPECT_EQ(inventory.loanCash + inventory.loanGold + inventory.loanCredits, 0);
    EXPECT_EQ(inventory.offerRejectNum, 0);
    EXPECT_EQ(inventory.GetOfferCountFor(c.kind), 0);
    EXPECT_EQ(countingOnline.cacheClears, 1);
    // The offer is gone in every case, but its removal is announced only when the pack was marked
    // as an offer.
    EXPECT_EQ(removed, c.offer ? std::vector<std::string>{"pack"} : std::vector<std::string>{});
    ASSERT_EQ(inventory.purchaseData.size(), 1u);
    // The stored copy already has the record and the reset rejections, so the save has to happen
    // after both changes.
    EXPECT_EQ(Stored()["Inventory"]["purchaseData"].size(), 1u);
    EXPECT_EQ(Stored()["Inventory"]["offerRejectNum"], 0);
}

INSTANTIATE_TEST_SUITE_P(
    PlayerInventoryData, PurchasedPackTest,
    testing::Values(PackCase{"CashFromTheShop", SkuType::Cash, FundType::Cash, false, "shop_screen"},
                    PackCase{"GoldOnOffer", SkuType::Gold, FundType::Gold, true, "purchase_offer"},
                    PackCase{"CreditsFromTheShop", SkuType::Credit, FundType::Credits, false, "shop_screen"}),
    [](const testing::TestParamInfo<PackCase>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ABoughtBundleCountsEachOfItsPacks) {
    Pack& cash = Add("cash", SkuType::Cash, FundType::Cash);
    Pack& gold = Add("gold", SkuType::Gold, FundType::Gold);
    cash.amount = 1000;
    gold.amount = 20;
    // The bundle refers to its packs and has no credits pack, so that part must be skipped.
    auto& bundle = AddProduct<BundleProduct>("bundle");
    bundle.offer = true;
    bundle.cashProduct = &cash;
    bundle.goldProduct = &gold;
    Inventory().SetPurchased(bundle);
    EXPECT_EQ(Inventory().purchasedCash, 1000);
    EXPECT_EQ(Inventory().purchasedGold, 20);
    EXPECT_EQ(Inventory().purchasedCredits, 0);
    EXPECT_EQ(Inventory().earned[FundType::Cash]["bundle_offer"], 1000);
    EXPECT_EQ(Inventory().earned[FundType::Gold]["bundle_offer"], 20);
    // The missing pack leaves no entry for credits, not even one of zero.
    EXPECT_FALSE(Inventory().earned.contains(FundType::Credits));

    bundle.offer = false;
    Inventory().SetPurchased(bundle);
    // The same bundle bought outside an offer is booked under a different tag, and it is recorded
    // again, as a repeatable purchase.
    EXPECT_EQ(Inventory().earned[FundType::Cash]["shop_bundle"], 1000);
    EXPECT_EQ(Inventory().purchaseData.size(), 2u);
}

TEST_F(StoreTest, ABoughtFuelTankBooksNothingButIsRecorded) {
    Pack& tank = Add("tank", SkuType::FuelTank, FundType::Fuel);
    tank.amount = 2;
    Inventory().offerRejectNum = 2;
    // Fuel has no purchase counter and no earnings entry, but the tank is a currency pack and
    // therefore still resets the rejections.
    Inventory().SetPurchased(tank);
    EXPECT_TRUE(Inventory().earned.empty());
    EXPECT_EQ(Inventory().purchasedCash + Inventory().purchasedGold + Inventory().purchasedCredits, 0);
    EXPECT_EQ(Inventory().offerRejectNum, 0);
    EXPECT_TRUE(Inventory().IsPurchased("tank"));
}

TEST_F(StoreTest, ABoughtCarEndsItsOffersAndABoughtBundleThoseOfItsCars) {
    CarProduct& car = AddCar("car.7", 7, 500);
    CarProduct& other = AddCar("car.8", 8, 500);
    auto& bundle = AddProduct<CarBundleProduct>("bundle.7", 500);
    bundle.cars = {7, 8};
    auto& otherBundle = AddProduct<CarBundleProduct>("bundle.9", 500);
    otherBundle.cars = {9};
    // The element type is spelled out because the addresses have different types, from which no
    // common list type can be deduced.
    for (Sku* product : std::initializer_list<Sku*>{&car, &other, &bundle, &otherBundle}) {
        Inventory().CreateOffer(*product, false);
    }
    Inventory().offerRejectNum = 2;
    At(10);
    // Ends the offer of car 7 and also bundle.7, which contains it. The offers of car.8 and
    // bundle.9 do not involve car 7 and stay.
    Inventory().SetPurchased(car);
    EXPECT_EQ(Inventory().carPurchaseTime, start + 10);
    EXPECT_EQ(OfferIds(SkuType::Car), std::vector<std::string>{"car.8"});
    EXPECT_EQ(OfferIds(SkuType::CarBundle), std::vector<std::string>{"bundle.9"});
    // Only currency packs reset the rejections and clear the backend cache.
    EXPECT_EQ(Inventory().offerRejectNum, 2);
    EXPECT_EQ(countingOnline.cacheClears, 0);

    At(20);
    // The purchase of the car ended this offer, so it is created again to show that buying the
    // bundle ends its own offer too.
    Inventory().CreateOffer(bundle, false);
    Inventory().SetPurchased(bundle);
    EXPECT_EQ(Inventory().carBundlePurchaseTime, start + 20);
    // Buying the bundle covers cars 7 and 8, so the remaining offer of car.8 ends with it.
    EXPECT_TRUE(OfferIds(SkuType::Car).empty());
    EXPECT_EQ(OfferIds(SkuType::CarBundle), std::vector<std::string>{"bundle.9"});
    EXPECT_EQ(Inventory().purchaseData.size(), 2u);
    // The car already has its record, so the count stays at two: one for the car and one for the
    // bundle.
    Inventory().SetPurchased(car);
    EXPECT_EQ(Inventory().purchaseData.size(), 2u);
}

} // namespace
} // namespace data_test
