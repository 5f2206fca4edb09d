/*
 * Checks which mobile notifications the game manager plans from the player's settings, fuel,
 * repairs, offers and upcoming events, and when they fire. Each test fills in the player data,
 * turns on the switches it needs and calls Schedule, which lets the manager plan onto its stack
 * and hand the entries to a recorder. Scheduled then gives them back with fire times relative to
 * the start of the test. Since the stack is emptied from the top, expected lists run from the last
 * planned entry to the first.
 */
#include "GameManagerFixture.h"

#include "cars/catalogue/CarCatalogueService.h"
#include "cars/catalogue/CarDB.h"
#include "data/records/BundleProduct.h"
#include "data/records/CarBundleProduct.h"
#include "data/records/CarProduct.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerSettingsData.h"
#include "data/services/StoreServices.h"
#include "data/settings/DefaultSettings.h"
#include "race/flow/MobileNotifications.h"
#include "race/flow/NotificationIntentData.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game_manager_test {
namespace {

using Module::Core::Category;

// Must be an id the car catalogue knows, since the repair test reads the model of this car without
// a null check.
constexpr std::int32_t ClassicCarId = 30001;

// A planned notification as the game manager hands it over: the title is the argument of the template's title.
struct Planned {
    Category category;
    // Seconds. The recorder stores the absolute fire time here; Scheduled turns it into the
    // distance from now.
    std::int64_t in;
    std::string title;
    std::string intent;
    bool operator==(const Planned&) const = default;
};

// Keeps what the game manager schedules, in the order it was handed over.
class RecordedNotifications : public Module::Core::MobileNotifications {
public:
    void Initialize() override {}
    void ApplicationFocus(bool) override {}
    void Release() override {}
    // The parameters arrive in a different order from the fields of Planned, where the title comes
    // before the intent.
    void ScheduleNotification(Category category, std::int64_t fireTime, const std::string& intentData,
                              const std::string& replaceTitle) override {
        handed.push_back({category, fireTime, replaceTitle, intentData});
    }

    std::vector<Planned> handed;
};

// GoogleTest finds this by its name and argument type and uses it in failure messages, which would
// otherwise show the raw bytes of the struct.
void PrintTo(const Planned& planned, std::ostream* out) {
    *out << static_cast<int>(planned.category) << " in " << planned.in << " \"" << planned.title << "\" "
         << planned.intent;
}

// The game manager with a notification manager that records what it is handed, every switch off unless a test turns
// it on.
class ScheduleTest : public GameManagerFixture {
protected:
    void SetUp() override {
        GameManagerFixture::SetUp();
        Module::Cars::CarCatalogueService::Install();
        // Fuel notifications are held back until the tutorial is done, so it is ended here for the
        // tests that expect them.
        PlayerDB::Misc().TutorialEnd();
        PlayerSettingsData& settings = PlayerDB::Settings();
        // With the switches off, an entry can only come from the kind a test has turned on, so the
        // tests may compare whole lists.
        settings.notFuel = settings.notRepair = settings.notOffers = settings.notEvents = settings.notGeneric = false;
        manager->mobileNot = notifications.get();
        // Read after the base SetUp, which sets the clock and runs a frame, so it is the time the
        // manager will plan from.
        now = UTCTime::Time();
    }
    void TearDown() override {
        // The recorder belongs to this fixture, so the manager lets go of it before the engine is
        // shut down.
        manager->mobileNot = nullptr;
        GameManagerFixture::TearDown();
    }

    // What the game manager handed over, the fire times relative to now.
    std::vector<Planned> Scheduled() const {
        // Works on a copy. The recorder keeps the absolute times, and calling this twice in one
        // test does not subtract now twice.
        std::vector<Planned> planned = notifications->handed;
        for (Planned& entry : planned) {
            entry.in -= now;
        }
        return planned;
    }
    static std::string Intent(Category category, std::int64_t value) {
        return Module::Core::NotificationIntentData(category, value, "").ToJson();
    }
    void Schedule() {
        // Afterwards the stack must be empty: planned entries are handed over in the same call and
        // none is left to be sent again by the next one.
        manager->ScheduleNotifications();
        EXPECT_TRUE(manager->pushStack.empty());
    }

    std::unique_ptr<RecordedNotifications> notifications = std::make_unique<RecordedNotifications>();
    StoreCatalogue catalogue;
    testing_support::ScopedService<StoreServices> catalogueSlot{catalogue};
    std::int64_t now = 0;
};

TEST_F(ScheduleTest, WithoutANotificationManagerNothingIsPlanned) {
    // The next test shows that this switch alone is enough for a come-back entry, so the empty
    // list here is due to the missing notification manager.
    PlayerDB::Settings().notGeneric = true;
    manager->mobileNot = nullptr;
    manager->ScheduleNotifications();
    EXPECT_TRUE(notifications->handed.empty());
}

TEST_F(ScheduleTest, TheComeBackIsFiveDaysAheadAndHandedOverFirst) {
    PlayerSettingsData& settings = PlayerDB::Settings();
    settings.notGeneric = settings.notFuel = true;
    PlayerDB::Inventory().SetFuel(0);
    PlayerDB::Inventory().nextFuelTime = now + 100;
    Schedule();
    const std::vector<Planned> planned = Scheduled();
    ASSERT_EQ(planned.size(), 2u);
    // 432000 is 5 days of 86400 seconds. The come-back is planned after the fuel entry, so it
    // comes off the stack first.
    EXPECT_EQ(planned[0], (Planned{Category::ComeBack, 432000, "", Intent(Category::ComeBack, -1)}));
    EXPECT_EQ(planned[1].category, Category::Fuel);
}

// An empty firesIn means that no notification is expected. Both times are seconds from now.
struct FuelCase {
    int missingUnits;
    std::int64_t nextUnitIn;
    std::optional<std::int64_t> firesIn;
};

class FuelScheduleTest : public ScheduleTest, public ::testing::WithParamInterface<FuelCase> {};

TEST_P(FuelScheduleTest, TheFuelNotificationComesWhenTheTankIsFullAgain) {
    PlayerDB::Settings().notFuel = true;
    DefaultSettings& defaults = DefaultSettings::Instance();
    // The three intervals are made equal so that the result does not depend on which of them
    // applies to the player.
    defaults.fuelIntervalLv1 = defaults.fuelIntervalLv2 = defaults.fuelIntervalLv3 = 600;
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    inventory.SetFuel(inventory.FullFuelCapacity() - GetParam().missingUnits);
    inventory.nextFuelTime = now + GetParam().nextUnitIn;
    Schedule();
    const std::vector<Planned> planned = Scheduled();
    if (!GetParam().firesIn) {
        EXPECT_TRUE(planned.empty());
        return;
    }
    ASSERT_EQ(planned.size(), 1u);
    EXPECT_EQ(planned[0], (Planned{Category::Fuel, *GetParam().firesIn, "", ""}));
}

// The next unit arrives after nextUnitIn, and each further missing one adds the 600 s interval:
// two missing give 120 + 600 = 720, one gives 120. A time of 10 s or less is dropped and 11 s is
// kept, which fixes the limit. A full tank plans nothing, even with a next unit time set.
INSTANTIATE_TEST_SUITE_P(TankLevels, FuelScheduleTest,
                         ::testing::Values(FuelCase{2, 120, 720}, FuelCase{1, 120, 120}, FuelCase{1, 8, std::nullopt},
                                           FuelCase{1, 10, std::nullopt}, FuelCase{1, 11, 11},
                                           FuelCase{0, 120, std::nullopt}));

TEST_F(ScheduleTest, NoFuelNotificationBeforeTheTutorialIsDone) {
    PlayerDB::Settings().notFuel = true;
    // Takes back the TutorialEnd from SetUp. The tank is empty and the switch is on, so the
    // tutorial is the one thing that holds the entry back.
    PlayerDB::Misc().SetTutorialProgress(TutorialProgress::Rewards);
    PlayerDB::Inventory().SetFuel(0);
    PlayerDB::Inventory().nextFuelTime = now + 100;
    Schedule();
    EXPECT_TRUE(Scheduled().empty());
}

TEST_F(ScheduleTest, RepairsEndingWithinAMinuteOfAnAcceptedOneShareItsNotification) {
    PlayerDB::Settings().notRepair = true;
    PlayerCarsData& cars = PlayerDB::Cars();
    // In the garage's order: the first accepted, the second 30 s later dropped, the third 90 s after the first kept;
    // one ending in 3 s is dropped, and a record without a catalogue car is accepted but shows nothing.
    const std::vector<std::pair<std::int32_t, std::int64_t>> repairs{
        {ClassicCarId, 1000}, {30002, 1030}, {30003, 3}, {30004, 1090}, {999999, 5000}, {30005, 5040}};
    // The distance is measured from the last accepted repair, not from the last one seen: 1090 is
    // 60 s after the dropped 1030 but 90 s after 1000, so it stays. 5040 is left out because it
    // lies 40 s after 5000, although that record has no catalogue car and shows nothing itself.
    for (const auto& [carId, endsIn] : repairs) {
        cars.cars[carId].id = carId;
        cars.cars[carId].parts = {BodyPartData{50, now + endsIn}};
    }
    Schedule();
    std::vector<std::int64_t> firesIn;
    for (const Planned& planned : Scheduled()) {
        EXPECT_EQ(planned.category, Category::Repair);
        firesIn.push_back(planned.in);
    }
    // Handed over last planned first.
    EXPECT_EQ(firesIn, (std::vector<std::int64_t>{1090, 1000}));
    const std::vector<Planned> planned = Scheduled();
    ASSERT_EQ(planned.size(), 2u);
    EXPECT_EQ(planned[1].title, Module::Cars::CarDB::GetCar(ClassicCarId)->model);
    EXPECT_EQ(planned[1].intent, Intent(Category::Repair, ClassicCarId));
}

TEST_F(ScheduleTest, EachValidOfferIsRecalledAtHalfItsTimeLeftButNotBeforeTenMinutes) {
    PlayerDB::Settings().notOffers = true;
    struct OfferCase {
        SkuType kind;
        std::unique_ptr<Sku> product;
        std::int64_t left;
    };
    std::vector<OfferCase> cases;
    cases.push_back({SkuType::Car, std::make_unique<CarProduct>(), 100});
    cases.push_back({SkuType::CarBundle, std::make_unique<CarBundleProduct>(), 3600});
    cases.push_back({SkuType::Bundle, std::make_unique<BundleProduct>(), 3601});
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    int index = 0;
    for (OfferCase& offerCase : cases) {
        // The reference is taken before the pointer is moved into the catalogue. Moving a
        // unique_ptr leaves the object where it is, so the reference can still be used for
        // CreateOffer.
        Sku& product = *offerCase.product;
        product.id = "product." + std::to_string(index++);
        product.offer = true;
        catalogue.products[product.id] = std::move(offerCase.product);
        inventory.CreateOffer(product, false);
        // CreateOffer sets its own expiry, so the entry it just appended is overwritten with the
        // time left that the case asks for.
        inventory.offers[static_cast<std::int32_t>(offerCase.kind)].back().expires = now + offerCase.left;
    }
    // An offer whose product is gone is not recalled.
    inventory.offers[static_cast<std::int32_t>(SkuType::Bundle)].push_back(TimedOffer{"gone", 0, now + 900, false});
    Schedule();
    // 100 s left would give 50 and is raised to the minimum of 600. 3600 gives 1800, and so does
    // 3601, because the halving is done in whole seconds.
    EXPECT_EQ(Scheduled(), (std::vector<Planned>{
                               {Category::BundleOffer, 1800, "product.2", Intent(Category::BundleOffer, 1)},
                               {Category::CarBundleOffer, 1800, "product.1", Intent(Category::CarBundleOffer, 1)},
                               {Category::CarOffer, 600, "product.0", Intent(Category::CarOffer, 1)},
                           }));
}

TEST_F(ScheduleTest, EventStartsAreRecalledThreeMinutesAheadOncePerStart) {
    PlayerDB::Settings().notEvents = true;
    Module::Core::EventLayoutStarts layout;
    layout.startDate = now + 5000;
    layout.rallycross = {{now + 1000, "Rally A", false}, {now + 1000, "Rally B", false}, {now + 2000, "Done", true}};
    layout.endurance = {{now + 100, "Too soon", false}, {now + 3000, "Endurance", false}};
    layout.championship2 = {{now + 9000, "Cup", false}};
    layout.driftTournament = {{now + 5000, "Drift on the layout start", false}, {now + 6000, "Drift", false}};
    layout.daily = {
        {now + 1000, "Daily with the rally", false}, {now + 7000, "Daily", false}, {now + 7000, "Daily again", false}};
    modes.nextLayout = layout;
    Schedule();
    // Times and titles are enough here: the titles tell apart the starts that share a time.
    std::vector<std::pair<std::int64_t, std::string>> planned;
    for (const Planned& entry : Scheduled()) {
        planned.emplace_back(entry.in, entry.title);
    }
    // Daily starts are not remembered, so two dailies of one start are both planned.
    EXPECT_EQ(planned, (std::vector<std::pair<std::int64_t, std::string>>{{6820, "Daily again"},
                                                                          {6820, "Daily"},
                                                                          {5820, "Drift"},
                                                                          {4820, "Cup"},
                                                                          {2820, "Endurance"},
                                                                          {820, "Rally A"}}));
}

struct LimitCase {
    int alreadyPlanned;
    bool added;
};

class EventLimitTest : public ScheduleTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(EventLimitTest, AnEventStartIsPlannedOnlyWhileTwentyFourOrFewerEntriesAre) {
    for (int entry = 0; entry < GetParam().alreadyPlanned; ++entry) {
        // Filled with fuel entries, which shows that the limit counts the whole stack and not
        // event starts alone.
        manager->pushStack.push({Category::Fuel, now + 1000, std::nullopt, std::nullopt});
    }
    // Called directly and not through ScheduleNotifications, so nothing is handed over and the
    // stack can be measured. 24 entries become 25, while 25 stay 25.
    manager->SchedulEventStartNotification(now + 1000, "Rally");
    EXPECT_EQ(manager->pushStack.size(),
              static_cast<std::size_t>(GetParam().alreadyPlanned + (GetParam().added ? 1 : 0)));
}

INSTANTIATE_TEST_SUITE_P(Planned, EventLimitTest,
                         ::testing::Values(LimitCase{24, true}, LimitCase{25, false}, LimitCase{0, true}));

TEST_F(ScheduleTest, OtherKindsAreNotCappedButAFullStackKeepsEventStartsOut) {
    PlayerSettingsData& settings = PlayerDB::Settings();
    settings.notOffers = settings.notGeneric = true;
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    for (int index = 0; index < 30; ++index) {
        auto product = std::make_unique<BundleProduct>();
        product->id = "bundle." + std::to_string(index);
        product->offer = true;
        Sku& kept = *product;
        catalogue.products[kept.id] = std::move(product);
        // The offers are added without CreateOffer, all with the same expiry. Their recalls fall
        // on the same second and are still planned one by one, unlike repairs or event starts.
        inventory.offers[static_cast<std::int32_t>(SkuType::Bundle)].push_back(
            TimedOffer{kept.id, 0, now + 900, false});
    }
    Module::Core::EventLayoutStarts layout;
    layout.rallycross = {{now + 1000, "Rally", false}};
    modes.nextLayout = layout;
    settings.notEvents = true;
    Schedule();
    // 30 offers and the come-back make 31. The rally would be the 32nd, but the offers are planned
    // before it and have already passed the limit of 24.
    EXPECT_EQ(Scheduled().size(), 31u);
}

} // namespace
} // namespace game_manager_test
