#include "data/PlayerDataTest.h"
#include "data/records/CarBundleProduct.h"
#include "data/records/CarProduct.h"
#include "data/services/StoreServices.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace data_test {
namespace {

class Pack : public Sku {
public:
    Pack(SkuType kind, FundType currency) : kind(kind), currency(currency) {}
    SkuType GetSkuType() const override { return kind; }
    bool IsCurrency() const override { return kind == SkuType::Cash || kind == SkuType::Gold; }
    FundType GetCurrency() const override { return currency; }

    SkuType kind;
    FundType currency;
};

// A catalogue of products by id and one premium plan.
class Catalogue : public StoreServices, public IPremiumPlan {
public:
    static constexpr const char* PlanId = "premium.week";

    const IPremiumPlan* GetSubscription(const std::string& id) override { return id == PlanId ? this : nullptr; }
    std::int16_t FuelCapacity() const override { return 4; }
    Sku* GetSku(const std::string& id) override {
        const auto found = products.find(id);
        return found == products.end() ? nullptr : found->second;
    }
    std::int64_t GoldPurchaseLimit() override { return goldLimit; }
    void SendDeferredPurchaseMessage(const Sku&) override { ++deferredMessages; }

    std::map<std::string, Sku*> products;
    std::int64_t goldLimit = 0;
    int deferredMessages = 0;
};

class StoreTest : public PlayerDataTest {
protected:
    void SetUp() override {
        PlayerDataTest::SetUp();
        previousStore = StoreServices::Install(&catalogue);
    }
    void TearDown() override {
        StoreServices::Install(previousStore);
        PlayerDataTest::TearDown();
    }
    static PlayerInventoryData& Inventory() { return PlayerDB::Inventory(); }
    // A plan bought now that runs for a day.
    void StartPlan() {
        Inventory().currentSubscription = {Catalogue::PlanId, UTCTime::Time() + 86400, UTCTime::Time()};
    }
    Pack& Add(const std::string& id, SkuType kind = SkuType::Gold, FundType currency = FundType::Gold) {
        auto& pack = packs.emplace_back(std::make_unique<Pack>(kind, currency));
        pack->id = id;
        catalogue.products[id] = pack.get();
        return *pack;
    }

    Catalogue catalogue;
    std::vector<std::unique_ptr<Pack>> packs;
    StoreServices* previousStore = nullptr;
};

TEST_F(StoreTest, ASecondOfferOfTheSameProductChangesNothing) {
    Pack& pack = Add("gold.offer");
    pack.offer = true;
    int added = 0;
    PlayerDB::OnOfferAdded.Add(this, [&added](std::string) { ++added; });
    Inventory().CreateOffer(pack, false);
    EXPECT_EQ(pack.timeLimit, 86400);
    At(50);
    Inventory().CreateOffer(pack, false);
    PlayerDB::OnOfferAdded.Remove(this);
    int index = -1;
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
    EXPECT_EQ(Inventory().GetActiveOfferFor(SkuType::Gold).id, "b");
    Inventory().CreateOffer(c, false);
    EXPECT_EQ(Inventory().GetActiveOfferFor(SkuType::Gold).id, "c");
}

TEST_F(StoreTest, AnExpiredLimitedOfferIsRememberedOnce) {
    Pack& pack = Add("limited");
    pack.offerNum = 2;
    pack.timeLimit = 10;
    Inventory().CreateOffer(pack, false);
    At(10);
    EXPECT_TRUE(Inventory().GetActiveOfferFor(SkuType::Gold).id.empty());
    EXPECT_FALSE(Inventory().offers.contains(static_cast<std::int32_t>(SkuType::Gold)));
    Inventory().CreateOffer(pack, false);
    At(30);
    Inventory().GetActiveOfferFor(SkuType::Gold);
    EXPECT_EQ(Inventory().displayedOffers, std::vector<std::string>{"limited"});
    EXPECT_FALSE(Inventory().IsOffered("limited", 0));
    EXPECT_TRUE(Inventory().IsOffered("limited", 1));
    EXPECT_FALSE(Inventory().IsOffered("limited", 2));
}

struct CarOfferCase {
    const char* name;
    std::int64_t sinceBundlePurchase;
    SkuType expected;
};

class CarOfferTest : public StoreTest, public testing::WithParamInterface<CarOfferCase> {};

// Whatever the offer times say, a car bundle bought within two days asks for another car bundle.
TEST_P(CarOfferTest, ARecentCarBundlePurchaseAsksForACarBundle) {
    Inventory().lastCarBundleOfferTime = start - 5;
    Inventory().lastCarOfferTime = start - 10;
    Inventory().carPurchaseTime = start;
    Inventory().carBundlePurchaseTime = start - GetParam().sinceBundlePurchase;
    Inventory().offers[static_cast<std::int32_t>(SkuType::CarBundle)] = {TimedOffer{"x", 0, start + 1000, false},
                                                                         TimedOffer{"y", 0, start + 1000, false}};
    EXPECT_EQ(Inventory().DetermineCarOfferType(Module::Cars::CarGroup::GRC), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(PlayerInventoryData, CarOfferTest,
                         testing::Values(CarOfferCase{"TwoDaysLessASecond", 172799, SkuType::CarBundle},
                                         CarOfferCase{"TwoDays", 172800, SkuType::Car}),
                         [](const testing::TestParamInfo<CarOfferCase>& info) { return std::string(info.param.name); });

TEST_F(StoreTest, ABundleOfferNeedsFiveRejectionsAndADay) {
    Inventory().lastBundleOfferTime = start - 86399;
    Inventory().offerRejectNum = 5;
    EXPECT_FALSE(Inventory().CanOfferBundle());
    At(1);
    EXPECT_TRUE(Inventory().CanOfferBundle());
    Inventory().offerRejectNum = 4;
    EXPECT_FALSE(Inventory().CanOfferBundle());
    Pack& bundle = Add("bundle", SkuType::Bundle, FundType::Bundle);
    Inventory().CreateOffer(bundle, false);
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
    bundle->cars = {6, 7};
    bundle->timeLimit = 400;
    catalogue.products[car->id] = car.get();
    catalogue.products[bundle->id] = bundle.get();
    Inventory().CreateOffer(*car, false);
    Inventory().CreateOffer(*bundle, false);
    EXPECT_EQ(Inventory().GetLatestOffer().id, "bundle.7");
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
    Inventory().SavePurchaseData(car);
    ASSERT_EQ(Inventory().purchaseData.size(), 3u);
    EXPECT_EQ(Inventory().purchaseData[0].date, start);
    Inventory().RemovePurchase(cash);
    EXPECT_EQ(Inventory().purchaseData.size(), 1u);
    EXPECT_TRUE(Inventory().IsPurchased("car"));
}

TEST_F(StoreTest, GoldPacksStayWithinTheirCap) {
    Pack& pack = Add("gold", SkuType::Gold, FundType::Gold);
    pack.amount = 200;
    Inventory().purchasedGold = 900;
    EXPECT_TRUE(Inventory().CanPurchaseCurrency(pack));
    catalogue.goldLimit = 1000;
    EXPECT_FALSE(Inventory().CanPurchaseCurrency(pack));
    pack.amount = 100;
    EXPECT_TRUE(Inventory().CanPurchaseCurrency(pack));
}

class PercentPlan : public Catalogue {
public:
    std::int16_t CashPercent() const override { return 25; }
    std::int16_t GoldPercent() const override { return 50; }
    std::int16_t RepairTimeReduction() const override { return 30; }
};

TEST_F(StoreTest, APlanScalesRewardsAndRepairs) {
    PercentPlan plan;
    StoreServices::Install(&plan);
    std::int32_t repair = 600;
    std::int32_t cash = 1000;
    Inventory().SetPremiumMemberRepairDuration(repair);
    EXPECT_EQ(repair, 600);
    StartPlan();
    Inventory().SetPremiumMemberRepairDuration(repair);
    Inventory().SetPremiumMemberCash(cash);
    EXPECT_EQ(repair, 420);
    EXPECT_EQ(cash, 1250);
    EXPECT_EQ(Inventory().SetPremiumMemberCurrency(Currency(FundType::Gold, 10, 0, 2)),
              Currency(FundType::Gold, 15, 0, 2));
}

TEST_F(StoreTest, ADeferredTokenIsKeptOnce) {
    Pack& pack = Add("gold");
    pack.lastPurchaseToken = "token";
    Inventory().SaveDeferredPurchase(&pack);
    At(10);
    Inventory().SaveDeferredPurchase(&pack);
    EXPECT_EQ(Inventory().deferredPurchases.size(), 1u);
    EXPECT_EQ(Inventory().lastDeferredPurchase, start);
    EXPECT_EQ(catalogue.deferredMessages, 1);
    EXPECT_TRUE(Inventory().IsDeferredPurchase("token"));
    EXPECT_TRUE(Inventory().IsDeferredPurchaseProduct("gold"));
    EXPECT_FALSE(Inventory().IsDeferredPurchase(""));
    EXPECT_EQ(Inventory().GetDeferredPurchaseId("gold"), "token");

    pack.lastPurchaseToken = "other";
    Inventory().VerifyDeferredPurchase(pack);
    EXPECT_EQ(Inventory().deferredPurchases.size(), 1u);
    Inventory().CancelDeferredPurchase(" token ");
    EXPECT_TRUE(Inventory().deferredPurchases.empty());
}

} // namespace
} // namespace data_test
