/*
 * Exercises the car offers that GameManager makes through the race store interface, and its random
 * choice of a car group. A recording store sits in the service slot during a test and writes the
 * questions and offers it receives to the fixture's journal. Store() filters that journal, so a
 * test compares what was asked and offered, in order. Tests first set the player's records and the
 * groups of the event and season, then call CheckCarOffers, SetOffer or GetRandomCarGroup, which
 * read that state.
 */
#include "GameManagerFixture.h"

#include "cars/catalogue/CarCatalogueService.h"
#include "data/records/CarBundleProduct.h"
#include "data/records/CarProduct.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PurchasingData.h"
#include "data/services/StoreServices.h"
#include "race/services/RaceStoreServices.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game_manager_test {
namespace {

using Module::Cars::CarGroup;

// The store's offer products per group; each question and each offer made is journalled.
class RecordingStore : public Module::Core::RaceStoreServices {
public:
    explicit RecordingStore(Journal& journal) : journal(journal) {}
    std::vector<Sku*> GetCarOfferProducts(CarGroup group) override {
        // The group is written as its enum number, so expected entries read "cars:5" for RX and
        // "cars:2" for LEGEND.
        journal.Write("store", "cars:" + std::to_string(static_cast<int>(group)));
        // For a group the test has not filled, operator[] adds an empty list, which is how the
        // store says it has no product.
        return cars[group];
    }
    std::vector<Sku*> GetCarBundleOffers(CarGroup group) override {
        journal.Write("store", "bundles:" + std::to_string(static_cast<int>(group)));
        return bundles[group];
    }
    void MakeOffer(Sku& product) override { journal.Write("offer", product.id); }

    Journal& journal;
    // The lists point at products owned by the test, which must outlive the call that reads them.
    std::map<CarGroup, std::vector<Sku*>> cars;
    std::map<CarGroup, std::vector<Sku*>> bundles;
};

// The base class is constructed first, so its journal exists when store binds to it. storeSlot
// comes after store because it is built from it; members are destroyed in reverse, so the slot
// goes before the store does.
class CarOffersTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        // Distinct ids let the journal show which of the two kinds was offered.
        carProduct.id = "car.product";
        bundleProduct.id = "bundle.product";
    }
    // Keeps the store's entries in journal order and drops the rest. The part from '@' on names
    // the phase and is cut off, so "store:cars:5@" plus a phase name becomes "store:cars:5"; an
    // entry without '@' would be kept whole.
    std::vector<std::string> Store() const {
        std::vector<std::string> seen;
        for (const std::string& entry : journal.entries) {
            if (entry.starts_with("store:") || entry.starts_with("offer:")) {
                seen.push_back(entry.substr(0, entry.find('@')));
            }
        }
        return seen;
    }

    CarProduct carProduct;
    CarBundleProduct bundleProduct;
    RecordingStore store{journal};
    testing_support::ScopedService<Module::Core::RaceStoreServices> storeSlot{store};
};

TEST_F(CarOffersTest, TheFirstCheckOnlyRecordsTheDate) {
    // A season group is present, so the empty journal below comes from the missing unlock date and
    // not from a lack of groups.
    modes.seasonGroups = std::vector<CarGroup>{CarGroup::RX};
    manager->CheckCarOffers();
    EXPECT_EQ(PlayerDB::Metric().firstLevelUnlockDate, UTCTime::Time());
    EXPECT_TRUE(Store().empty());
}

// sinceFirstUnlock is in seconds; asked tells whether the store is questioned after that wait.
struct WaitCase {
    std::int64_t sinceFirstUnlock;
    bool asked;
};

class OfferWaitTest : public CarOffersTest, public ::testing::WithParamInterface<WaitCase> {};

TEST_P(OfferWaitTest, OffersComeTwelveHoursAfterTheFirstUnlock) {
    PlayerDB::Metric().firstLevelUnlockDate = UTCTime::Time() - GetParam().sinceFirstUnlock;
    modes.seasonGroups = std::vector<CarGroup>{CarGroup::RX};
    manager->CheckCarOffers();
    // A fresh player is offered car bundles first.
    EXPECT_EQ(Store(), GetParam().asked ? (std::vector<std::string>{"store:bundles:5", "store:cars:5"})
                                        : std::vector<std::string>{});
}

// Twelve hours are 12 * 3600 = 43200 s. One second less asks nothing, and the limit itself already
// counts as waited.
INSTANTIATE_TEST_SUITE_P(SinceFirstUnlock, OfferWaitTest,
                         ::testing::Values(WaitCase{43199, false}, WaitCase{43200, true}));

TEST_F(CarOffersTest, WithoutACareerSeasonNoOfferIsMadeEvenWithAnEventLayoutRunning) {
    // 50000 s lie beyond the 43200 s wait, so the wait cannot be what keeps the store quiet.
    PlayerDB::Metric().firstLevelUnlockDate = UTCTime::Time() - 50000;
    modes.layoutGroups = {CarGroup::GRC};
    manager->CheckCarOffers();
    EXPECT_TRUE(Store().empty());
}

TEST_F(CarOffersTest, TheEventAndSeasonGroupsAreEachAsked) {
    PlayerDB::Metric().firstLevelUnlockDate = UTCTime::Time() - 50000;
    modes.layoutGroups = {CarGroup::GRC};
    modes.seasonGroups = std::vector<CarGroup>{CarGroup::RX};
    // The event's group has a bundle and is seen by its offer; the season's group has none and is
    // seen by its question. The checks look for membership, which leaves the order of the two
    // groups open.
    store.bundles[CarGroup::GRC] = {&bundleProduct};
    manager->CheckCarOffers();
    const std::vector<std::string> seen = Store();
    EXPECT_NE(std::find(seen.begin(), seen.end(), "offer:bundle.product"), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), "store:bundles:5"), seen.end());
}

TEST_F(CarOffersTest, NoNewOfferWithinThreeHoursOfACarPurchase) {
    const std::int64_t now = UTCTime::Time();
    // The twelve-hour wait is over, which leaves the recent purchase and offers to hold the check
    // back.
    PlayerDB::Metric().firstLevelUnlockDate = now - 50000;
    modes.seasonGroups = std::vector<CarGroup>{CarGroup::RX};
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    // Offers are kept in lists indexed by the number of their SkuType.
    inventory.offers[static_cast<std::int32_t>(SkuType::Car)].push_back(TimedOffer{"open", 30001, now + 900, false});
    inventory.lastCarOfferTime = inventory.lastCarBundleOfferTime = now - 3600;
    PurchasingData purchase;
    purchase.t = static_cast<std::uint8_t>(SkuType::Car);
    // An hour ago: 3600 s is well inside the three hours, 10800 s.
    purchase.date = now - 3600;
    inventory.purchaseData.push_back(purchase);
    manager->CheckCarOffers();
    EXPECT_TRUE(Store().empty());
}

// kind is the sort asked for, the two flags say which lists hold a product, and seen is the
// complete list of questions and offers expected.
struct SetOfferCase {
    const char* name;
    SkuType kind;
    bool carProducts;
    bool bundles;
    std::vector<std::string> seen;
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case's name when a
// test fails, instead of the raw bytes of the struct.
void PrintTo(const SetOfferCase& offerCase, std::ostream* out) {
    *out << offerCase.name;
}

class SetOfferTest : public CarOffersTest, public ::testing::WithParamInterface<SetOfferCase> {};

// SetOffer asks for the wanted kind, offers its product if there is one and stops there. If the
// list is empty it asks once for the other kind, and when that is empty too, two questions stand
// without an offer.
TEST_P(SetOfferTest, OneKindIsTriedFirstAndTheOtherOnce) {
    if (GetParam().carProducts) {
        store.cars[CarGroup::LEGEND] = {&carProduct};
    }
    if (GetParam().bundles) {
        store.bundles[CarGroup::LEGEND] = {&bundleProduct};
    }
    GameManager::SetOffer(CarGroup::LEGEND, GetParam().kind);
    EXPECT_EQ(Store(), GetParam().seen);
}

// The last row fills both lists, yet SkuType::Bundle leads to no question at all: the fallback
// serves Car and CarBundle.
INSTANTIATE_TEST_SUITE_P(
    ByKind, SetOfferTest,
    ::testing::Values(SetOfferCase{"car", SkuType::Car, true, true, {"store:cars:2", "offer:car.product"}},
                      SetOfferCase{"car, only a bundle",
                                   SkuType::Car,
                                   false,
                                   true,
                                   {"store:cars:2", "store:bundles:2", "offer:bundle.product"}},
                      SetOfferCase{"car, neither", SkuType::Car, false, false, {"store:cars:2", "store:bundles:2"}},
                      SetOfferCase{
                          "bundle", SkuType::CarBundle, true, true, {"store:bundles:2", "offer:bundle.product"}},
                      SetOfferCase{"bundle, only a car",
                                   SkuType::CarBundle,
                                   true,
                                   false,
                                   {"store:bundles:2", "store:cars:2", "offer:car.product"}},
                      SetOfferCase{"another kind", SkuType::Bundle, true, true, {}}));

TEST_F(CarOffersTest, ARandomGroupOfAnEmptyListIsNone) {
    // The result is an int and not a CarGroup, so that -1 can mean no group.
    EXPECT_EQ(GameManager::GetRandomCarGroup({}), -1);
}

TEST_F(CarOffersTest, ARandomGroupIsOneWithoutAnOfferWhenPickedElseOneOfThem) {
    Module::Cars::CarCatalogueService::Install();
    // The catalogue owns its products and is declared before the slot built from it, so it is
    // destroyed after the slot.
    StoreCatalogue catalogue;
    catalogue.products["classic.offer"] = std::make_unique<CarProduct>();
    catalogue.products["classic.offer"]->id = "classic.offer";
    testing_support::ScopedService<StoreServices> catalogueSlot{catalogue};
    // An open offer of a classic car.
    PlayerDB::Inventory().offers[static_cast<std::int32_t>(SkuType::Car)].push_back(
        TimedOffer{"classic.offer", 30001, UTCTime::Time() + 900, false});
    // Both entries are the same group and it has an open offer, so whichever is picked, no free
    // group turns up and the fallback returns one from the list.
    EXPECT_EQ(GameManager::GetRandomCarGroup({CarGroup::CLASSIC, CarGroup::CLASSIC}),
              static_cast<int>(CarGroup::CLASSIC));
    // GRC has no open offer and is the sole entry, which makes the random pick predictable.
    EXPECT_EQ(GameManager::GetRandomCarGroup({CarGroup::GRC}), static_cast<int>(CarGroup::GRC));
}

} // namespace
} // namespace game_manager_test
