/*
 * Checks the rules a catalogue car applies to repair, washing, damage, upgrades, purchase,
 * ownership, liveries and posters. Before each test the fixture loads a small JSON group and an
 * upgrade table into shared singletons; a test then fetches a car by id, usually unlocks it,
 * writes raw values into its player record through Data(), and reads the result back through the
 * car's methods. Time comes from the base fixture: repair end times are set relative to `now`, and
 * Pass moves the clock on. Cars left locked show what each rule answers when the player has no
 * record.
 */
#include "CatalogueTest.h"
#include "cars/catalogue/BodyPart.h"
#include "data/records/CareerEventData.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "engine/core/Json.h"

#include <cmath>
#include <initializer_list>

namespace {

using Module::Cars::BodyPart;
using Module::Cars::Car;
using Module::Cars::CarDB;
using Module::Cars::CarRepairState;
using Module::Cars::CarSettings;
using Module::Cars::ClassicCars;

// A small group: repair rows of 4000 and 10000 at the first two levels, 9 gold to skip a repair, and cars for the
// ownership cases (a daily-reward car, a store car, a car without liveries).
constexpr const char* FixtureGroup = R"({
    "specs": {
        "repairSkipGold": 9,
        "PR": [1000, 3000],
        "repairPrices": [{"gameNum": 5, "price": 4000}, {"gameNum": 5, "price": 10000}, {"gameNum": 4, "price": 12000}],
        "upgradePrices": [{"specPrices": [100, 200, 300, 400, 500, 600]}, {"specPrices": [1000, 2000]}]
    },
    "cars": [
        {"id": 30001, "saleType": "IngameCurrency", "price": 1500, "priceType": "Cash", "analyticsName": "first",
         "liveries": [{"id": 1}, {"id": 2, "goldPrice": 25}, {"id": 3, "goldPrice": 40}],
         "poster": {"center": [10, 11]}},
        {"id": 30002, "saleType": "IngameCurrency", "dailyReward": true, "liveries": [{"id": 1}]},
        {"id": 30003, "saleType": "Premium", "liveries": [{"id": 1}]},
        null,
        {"id": 30005, "saleType": "IngameCurrency", "price": 800}
    ]
})";

// Each test works on the shared catalogue objects and the PlayerDB records, not on copies, so a
// change made through one reference is seen by a later lookup of the same id within that test.
class CarRulesTest : public cars_test::CatalogueTest {
protected:
    // The base SetUp has to run first, since the group and the upgrade table are laid over the
    // state it prepares.
    void SetUp() override {
        CatalogueTest::SetUp();
        ClassicCars::Instance().data.Read(engine::Json::parse(FixtureGroup));
        Module::Cars::Upgrades table;
        // Six steps make one level: four performance and two turbo. Over the three levels that
        // gives 18 stages, 12 of performance and 6 of turbo, and the totals 12, 6 and 18 in the
        // spec tests depend on this pattern. Changing the order shifts the split at stage 9.
        for (bool performance : {true, false, true, false, true, true}) {
            table.upgrades.push_back({performance, !performance, 1.0f});
        }
        CarSettings::Instance().upgrades = table;
    }

    // Dereferences the lookup without a check, so the id must be one that the fixture group holds.
    // It does not unlock the car, which makes it the way to reach a car the player lacks.
    static Car& Catalogue(std::int32_t id) { return *CarDB::GetCar(id); }
    // The car, unlocked without a price.
    static Car& Owned(std::int32_t id) {
        Car& car = Catalogue(id);
        car.UnlockFree();
        return car;
    }
    // Fills the parts from index 0 and leaves those beyond the list untouched; the list must not
    // be longer than the parts array. Each entry is replaced whole, so a repairEndTime has to be
    // set after this call, not before it. The cast limits values to 0 to 255.
    static void SetParts(Car& car, std::initializer_list<int> values) {
        int part = 0;
        for (int value : values) {
            car.Data().parts[part++] = BodyPartData{static_cast<std::uint8_t>(value), 0};
        }
    }
};

TEST_F(CarRulesTest, RepairTimeOfAPartFollowsItsWear) {
    Car& car = Owned(30001);
    // Wear counts from 100 down to 35, where the full 60 seconds are reached. At 87 the wear is 13
    // of 65, a fifth, so 12 seconds; at 68 it is 32 of 65, about 29.5, rounded to 30. A part at 0
    // takes no longer than one at 35.
    for (auto [value, seconds] : {std::pair{35, 60}, {0, 60}, {100, 0}, {68, 30}, {87, 12}}) {
        SetParts(car, {value, 100, 100, 100});
        EXPECT_EQ(car.CalculateRepairPartDuration(0), seconds) << "part at " << value;
    }
    // An index outside the car's parts falls back to the full duration.
    EXPECT_EQ(car.CalculateRepairPartDuration(9), 60);
}

TEST_F(CarRulesTest, RepairPriceOfAPartIsAQuarterOfTheLevelsRowByWear) {
    // The car is still locked here, and 3000 is a quarter of the third row's 12000 rather than of
    // the first row's 4000.
    EXPECT_EQ(Catalogue(30001).CalculateRepairPartPrice(0), 3000);
    Car& car = Owned(30001);
    // A quarter of the first row is 1000, scaled by the same wear as the repair time: 87 gives 13
    // of 65, so 200.
    for (auto [value, price] : {std::pair{0, 1000}, {35, 1000}, {87, 200}, {100, 0}}) {
        SetParts(car, {value, 100, 100, 100});
        EXPECT_EQ(car.CalculateRepairPartPrice(0), price) << "part at " << value;
    }
    EXPECT_EQ(car.CalculateRepairPartPrice(-1), 1000);
    EXPECT_EQ(car.GetRepairRequiredGamesNum(), 5);
    // A locked car needs 5 games, not the 4 of the third row, although its price above does come
    // from that row.
    EXPECT_EQ(Catalogue(30005).GetRepairRequiredGamesNum(), 5);
}

TEST_F(CarRulesTest, SkipPriceIsTheShareOfAFullRepairLeftRoundedUp) {
    Car& car = Owned(30001);
    EXPECT_EQ(car.GetRepairSkipGold(), 9);
    // A full repair is four parts of 60 seconds, 240 in all. With 120 left the share is 9 * 120 /
    // 240 = 4.5, rounded up to 5. The price stays at 1 gold even with no time left.
    for (auto [remaining, gold] : {std::pair{120, 5}, {1, 1}, {240, 9}, {0, 1}}) {
        SetParts(car, {20, 100, 100, 100});
        car.Data().parts[0].repairEndTime = now + remaining;
        EXPECT_EQ(car.GetTotalRemainingRepairTime(), remaining);
        EXPECT_EQ(car.CalculateSkipPrice(), gold) << remaining << " s left";
    }
}

TEST_F(CarRulesTest, WashPriceGrowsWithTheDirtUpToAFifthOfTheRepairRow) {
    Car& car = Owned(30001);
    // Six upgrades complete the first level, so the row of 10000 applies and the highest wash
    // price is 2000.
    car.Data().upgradedNum = 6;
    ASSERT_EQ(car.GetLevelIndex(), 1);
    // Up to 70 the price is a quarter of the maximum plus 15 for each point of dirt: 500 + 70 * 15
    // = 1550. From 71 it jumps to the full 2000, and at 0 the base of 500 is dropped as well.
    for (auto [dirt, price] : {std::pair{80, 2000}, {71, 2000}, {70, 1550}, {50, 1250}, {1, 515}, {0, 0}}) {
        car.Data().dirt = static_cast<std::uint8_t>(dirt);
        EXPECT_EQ(car.CalculateWashPrice(), price) << "dirt " << dirt;
    }
    car.Data().wetness = 40;
    car.Data().dirtColor = engine::Color(0.4f, 0.3f, 0.2f, 1.0f);
    car.WashCar();
    EXPECT_EQ(car.GetDirt(), 0.0f);
    EXPECT_EQ(car.GetWetness(), 0.0f);
    // Washing resets the amounts of dirt and wetness but keeps the colour.
    EXPECT_EQ(car.GetDirtColor(), engine::Color(0.4f, 0.3f, 0.2f, 1.0f));
    EXPECT_EQ(Catalogue(30005).CalculateWashPrice(), 0);
}

TEST_F(CarRulesTest, RaceDamageIsSharedOverTheRacesUntilTheRepairIsDue) {
    Car& car = Owned(30001);
    // The share is one over the races left until the fifth: after two races three remain, so a
    // third. At 4 and 5 the whole damage falls on one race.
    for (auto [counter, share] :
         {std::pair{0, 0.2f}, {1, 0.25f}, {2, 1.0f / 3.0f}, {3, 0.5f}, {4, 1.0f}, {5, 1.0f}, {7, 1.0f / 3.0f}}) {
        car.Data().repairCounter = counter;
        EXPECT_FLOAT_EQ(car.CalculateDamageAmount(), share) << "after " << counter << " races";
    }
    // For a car without a record only the bounds are checked, not an exact value.
    const float stranger = Catalogue(30005).CalculateDamageAmount();
    EXPECT_GE(stranger, 0.7f);
    EXPECT_LE(stranger, 1.0f);
}

TEST_F(CarRulesTest, ALowPartRequiresARepairEvenWhileAnotherIsRepairing) {
    Car& car = Owned(30001);
    EXPECT_EQ(car.GetRepairState(), CarRepairState::None);
    // 35 is the highest value that still requires a repair; 36 further down no longer does. The
    // second part is given a running repair to show that Required outranks Repairing for the car
    // as a whole, while each part keeps its own state.
    SetParts(car, {35, 50, 100, 100});
    car.Data().parts[1].repairEndTime = now + 30;
    EXPECT_EQ(car.GetRepairState(), CarRepairState::Required);
    EXPECT_EQ(car.GetRepairState(0), CarRepairState::Required);
    EXPECT_EQ(car.GetRepairState(1), CarRepairState::Repairing);
    EXPECT_EQ(car.GetRepairState(9), CarRepairState::None);
    EXPECT_TRUE(car.IsInRepairMode());

    car.Data().parts[0].value = 36;
    EXPECT_EQ(car.GetRepairState(), CarRepairState::Repairing);
    // Reaching the end time is enough for Complete. No finishing call has been made, so the part's
    // value is not what decides this state.
    Pass(30);
    EXPECT_EQ(car.GetRepairState(), CarRepairState::Complete);
    EXPECT_FALSE(car.IsInRepairMode());
    EXPECT_EQ(Catalogue(30005).GetRepairState(), CarRepairState::None);
}

TEST_F(CarRulesTest, RepairIsOfferedForAWornEngineTyresOrDrivetrainOfAnOwnedCar) {
    struct Case {
        BodyPart part;
        int value;
        bool offered;
    };
    Car& car = Owned(30001);
    // The offer covers worn parts that do not yet require a repair: 40 and 42 qualify, 43 is too
    // good, and 35 already falls under the required repair. The body is left out however worn it
    // is.
    for (const Case& c :
         {Case{BodyPart::Body, 10, false}, Case{BodyPart::Tires, 42, true}, Case{BodyPart::Engine, 40, true},
          Case{BodyPart::Drivetrain, 43, false}, Case{BodyPart::Engine, 35, false}}) {
        SetParts(car, {100, 100, 100, 100});
        car.Data().parts[static_cast<int>(c.part)].value = static_cast<std::uint8_t>(c.value);
        EXPECT_EQ(car.OfferRepair(), c.offered) << "part " << static_cast<int>(c.part) << " at " << c.value;
    }
    SetParts(car, {100, 100, 40, 100});
    // The tyres at 40 would earn an offer by themselves; the running repair withholds it.
    car.Data().parts[2].repairEndTime = now + 10;
    EXPECT_FALSE(car.OfferRepair());
    // A car the player does not have is never offered a repair, though its empty record reads as worn out.
    EXPECT_FALSE(Catalogue(30005).OfferRepair());
}

TEST_F(CarRulesTest, RepairsOfSeveralPartsRunOneAfterTheOther) {
    Car& car = Owned(30001);
    SetParts(car, {35, 100, 68, 100});
    car.Data().repairCounter = 3;
    car.StartRepair(static_cast<int>(BodyPart::Engine));
    // The second repair starts when the first ends: 60 seconds for the engine at 35, then 30 for
    // the tyres at 68, so the tyres are due at 90. The order of these two calls therefore decides
    // both end times.
    car.StartRepair(static_cast<int>(BodyPart::Tires));
    EXPECT_EQ(car.GetRepairEndTime(0), now + 60);
    EXPECT_EQ(car.GetRepairEndTime(2), now + 90);
    EXPECT_EQ(car.GetRepairEndTime(), now + 90);
    EXPECT_EQ(car.GetCondition(0), 35);
    EXPECT_FALSE(car.CheckRepairEnd());

    Pass(60);
    // Returns false because the tyres are still running, yet the engine, whose time is up, has
    // already been set to 100. The result tells whether all repairs are done, not whether anything
    // changed.
    EXPECT_FALSE(car.FinishRepairIfComplete());
    EXPECT_EQ(car.GetCondition(0), 100);
    EXPECT_EQ(car.GetCondition(2), 68);
    EXPECT_EQ(car.GetRemainingRepairTime(2), 30);

    Pass(30);
    EXPECT_TRUE(car.CheckRepairEnd());
    EXPECT_TRUE(car.FinishRepairIfComplete());
    EXPECT_EQ(car.GetCondition(), 100);
    EXPECT_EQ(car.GetRepairEndTime(), 0);
    EXPECT_EQ(car.Data().repairCounter, 0);
    EXPECT_EQ(car.GetRepairState(), CarRepairState::None);
}

TEST_F(CarRulesTest, SkippingFinishesEveryRunningRepairAtOnce) {
    Car& car = Owned(30001);
    SetParts(car, {20, 100, 30, 90});
    car.StartRepair(0);
    car.StartRepair(2);
    // Only parts with a running repair are restored. The last part was at 90 with none started, so
    // it keeps its wear.
    car.Repair();
    EXPECT_EQ(car.GetCondition(0), 100);
    EXPECT_EQ(car.GetCondition(2), 100);
    EXPECT_EQ(car.GetCondition(3), 90);
    EXPECT_EQ(car.GetRepairEndTime(), 0);
    EXPECT_EQ(car.GetRepairState(), CarRepairState::None);
}

TEST_F(CarRulesTest, UpgradingAFullyUpgradedCarAddsNoGaragePoints) {
    Car& car = Owned(30001);
    ASSERT_EQ(car.GetTotalUpgradesNum(), 18);
    struct Case {
        int stage;
        int next;
        int points;
    };
    // Points come only with the step that completes a level, so 5 to 6, 11 to 12 and 17 to 18 give
    // 60 each. Stage 18 is the end: another upgrade changes neither the stage nor the points.
    for (const Case& c :
         {Case{0, 1, 0}, Case{5, 6, 60}, Case{6, 7, 0}, Case{11, 12, 60}, Case{17, 18, 60}, Case{18, 18, 0}}) {
        car.Data().upgradedNum = static_cast<std::uint8_t>(c.stage);
        // The total builds up over the cases, so each one compares against the value just before
        // its own upgrade.
        const std::int32_t before = PlayerDB::Cars().totalGaragePts;
        car.Upgrade();
        EXPECT_EQ(car.GetUpgradeStage(), c.next) << "from stage " << c.stage;
        EXPECT_EQ(PlayerDB::Cars().totalGaragePts - before, c.points) << "from stage " << c.stage;
    }
    EXPECT_TRUE(car.IsFullUpgraded());
    EXPECT_EQ(car.GetUpgradeLevel(), 3);

    Car& stranger = Catalogue(30005);
    stranger.Upgrade();
    EXPECT_EQ(stranger.GetUpgradeStage(), 0);
    EXPECT_FALSE(PlayerDB::Cars().Contains(30005));
}

TEST_F(CarRulesTest, UpgradePricesAndSpecsFollowTheStage) {
    Car& car = Owned(30001);
    EXPECT_EQ(car.GetUpgradePrice(2), 300);
    // Sums the steps from the given index to the end of the current level: 500 + 600. An index
    // past the level's last step costs 0, as the next check shows.
    EXPECT_EQ(car.GetUpgradeTotalPrice(4), 1100);
    EXPECT_EQ(car.GetUpgradePrice(6), 0);
    // Stage 9 is halfway through 18, so the rating lies midway between 1000 and 3000. The price
    // index now counts within the second level, whose row has two entries.
    car.Data().upgradedNum = 9;
    EXPECT_EQ(car.GetUpgradePrice(1), 2000);
    EXPECT_EQ(car.GetUpgradeTotalPrice(0), 3000);
    EXPECT_EQ(car.GetPR(), 2000);
    EXPECT_EQ(car.GetPerformanceUpgradeStage(), 6);
    EXPECT_EQ(car.GetTurboUpgradeStage(), 3);
    EXPECT_EQ(car.GetPerformanceSpec(), Car::CalculateSpec(car.performance(), 6, 12));
    EXPECT_EQ(car.GetTurboSpec(), Car::CalculateSpec(car.turbo(), 3, 6));
    // At stage 12 the third level begins, for which the group has no price row, so the price is 0.
    car.Data().upgradedNum = 12;
    EXPECT_EQ(car.GetUpgradePrice(0), 0);
    for (int level : {0, 1}) {
        const int rating = car.GetRandomPR(level);
        EXPECT_GE(rating, car.PR().min);
        EXPECT_LE(rating, level == 0 ? Car::CalculateSpec(car.PR(), 1, 18) : car.PR().max);
    }
}

TEST_F(CarRulesTest, BuyingSpendsThePriceRecordsItAndUnlocksTheFirstLivery) {
    PlayerDB::Inventory().cash = 2000;
    Car& car = Catalogue(30001);
    EXPECT_TRUE(car.CanPurchase());
    EXPECT_TRUE(car.IsForSaleWithIngameCurrency());
    // The argument 0 is an index into the liveries, not an id: the livery that ends up selected
    // has id 1.
    car.Purchase(0);
    EXPECT_EQ(PlayerDB::Inventory().cash, 500);
    EXPECT_EQ((PlayerDB::Inventory().spent[FundType::Cash]["car_purchase"]), 1500);
    EXPECT_TRUE(car.IsUnlocked());
    EXPECT_TRUE(car.IsPurchased());
    EXPECT_TRUE(car.IsOwned());
    EXPECT_EQ(car.Data().currentLivery, 1);
    EXPECT_EQ(car.Data().spent.value, 1500);
    EXPECT_EQ(PlayerDB::Cars().satildi.Find(30001)->value, 1500);
    EXPECT_FALSE(car.CanPurchase());
    // Saved: written, being written or held back by the throttle; Flush puts it on disk.
    EXPECT_EQ(PlayerDB::Flush("test"), PlayerDB::Error::None);
    EXPECT_TRUE(std::filesystem::exists(engine::DataFolder::Shared().Path() / "data.es3"));

    // After the purchase and this call the total is exactly one UNLOCK_XP, and the unlock is
    // reported once, under the car's analytics name.
    car.AddUnlockGaragePts();
    EXPECT_EQ(PlayerDB::Cars().totalGaragePts, Car::UNLOCK_XP);
    EXPECT_EQ(online.unlocks, std::vector<std::string>{"first"});

    // Unlocking a car the player has only stamps the price paid.
    car.Data().spent = {};
    // The livery argument has no effect on a car already unlocked: livery 1 stays selected.
    car.Unlock(2);
    EXPECT_EQ(car.Data().spent.value, 1500);
    EXPECT_EQ(car.Data().currentLivery, 1);
}

TEST_F(CarRulesTest, OwnershipNeedsMoreThanAnUnlock) {
    Car& daily = Owned(30002);
    EXPECT_TRUE(daily.IsOwned());
    EXPECT_FALSE(daily.IsPurchased());

    modes.vsGames = {30005};
    Car& versus = Owned(30005);
    EXPECT_TRUE(versus.IsVSCar());
    EXPECT_EQ(versus.GetVSIndex(), 0);
    EXPECT_FALSE(versus.IsOwned());
    EXPECT_FALSE(versus.IsCarGroupUnlocked());
    EXPECT_FALSE(versus.AreRacesFinished());
    // For a versus car the unlock alone is not ownership; its races must be completed too. The
    // group's own unlock is tracked separately and is still missing at this point.
    modes.completedVs.insert(30005);
    EXPECT_TRUE(versus.IsOwned());
    EXPECT_TRUE(versus.AreRacesFinished());
    PlayerDB::Games().unlVsGrps.insert(static_cast<std::uint8_t>(Module::Cars::CarGroup::CLASSIC));
    EXPECT_TRUE(versus.IsCarGroupUnlocked());

    Car& store = Owned(30003);
    EXPECT_FALSE(store.IsOwned());
    EXPECT_FALSE(store.IsForSaleWithIngameCurrency());
    // The local reference hides the fixture's member of the same name, hence `this->`.
    this->store.purchased.insert(30003);
    EXPECT_TRUE(store.IsOwned());

    EXPECT_EQ(Catalogue(30001).GetVSIndex(), -1);
    EXPECT_TRUE(Catalogue(30001).IsEventCar());
    EXPECT_FALSE(Catalogue(30001).IsOwned());
    // Counts the three cars unlocked above. 30001 was only looked up, which creates no record.
    EXPECT_EQ(PlayerDB::Cars().GetCarsNum(), 3);
    EXPECT_TRUE(PlayerDB::Cars().HasPurchasedCar(Module::Cars::CarGroup::CLASSIC));
    EXPECT_FALSE(PlayerDB::Cars().HasPurchasedCar(Module::Cars::CarGroup::RX));
    EXPECT_TRUE(PlayerDB::Cars().HasOwnedCar(Module::Cars::CarGroup::RX));
}

TEST_F(CarRulesTest, VersusReminderNamesTheCurrentSeriesCarOrTheFirstOpenOne) {
    PlayerCarsData& garage = PlayerDB::Cars();
    EXPECT_EQ(garage.GetVSCarForPush(), nullptr);
    modes.vsGames = {30001, 30005};
    Owned(30001);
    Owned(30005);
    garage.CurrentVsCarId(30005);
    EXPECT_EQ(garage.GetVSCarForPush(), &Catalogue(30005));

    // A current car in repair is passed over; without an unlocked group the first bought car is named.
    SetParts(Catalogue(30005), {20, 100, 100, 100});
    // A part at 20 is under the limit of 35, which rules out the current car. No group is unlocked
    // and no purchase is recorded, so nothing is left to name.
    EXPECT_EQ(garage.GetVSCarForPush(), nullptr);
    garage.satildi[30001] = ::Currency(FundType::Cash, 1500);
    EXPECT_EQ(garage.GetVSCarForPush(), &Catalogue(30001));
    // Completing the versus games of the bought car removes it from the choice as well.
    PlayerDB::Games().completedVSGames.push_back(30001);
    EXPECT_EQ(garage.GetVSCarForPush(), nullptr);
    SetParts(Catalogue(30005), {100, 100, 100, 100});
    PlayerDB::Games().unlVsGrps.insert(static_cast<std::uint8_t>(Module::Cars::CarGroup::CLASSIC));
    EXPECT_EQ(garage.GetVSCarForPush(), &Catalogue(30005));
}

TEST_F(CarRulesTest, SelectedLiveryAndLiveryPurchases) {
    Car& car = Catalogue(30001);
    // Before the unlock the first livery counts as selected though it is not owned.
    EXPECT_EQ(car.GetSelectedLivery(), &car.liveries.front());
    EXPECT_FALSE(car.IsLiveryOwned(1));
    car.UnlockFree();
    EXPECT_TRUE(car.IsSelectedLivery(1));
    EXPECT_FALSE(car.AllLiveriesPurchased());

    PlayerDB::Inventory().gold = 30;
    const Module::Cars::CarLivery& second = *car.GetLiveryById(2);
    EXPECT_TRUE(second.CanPurchase());
    // Takes 25 of the 30 gold. The 5 left do not cover the third livery's 40, so that one can no
    // longer be bought.
    second.Purchase(true, true);
    EXPECT_EQ(PlayerDB::Inventory().gold, 5);
    EXPECT_FALSE(car.GetLiveryById(3)->CanPurchase());
    car.UnlockLivery(2);
    EXPECT_EQ(car.Data().liveries, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_TRUE(car.IsSelectedLivery(2));

    // Unlocking an owned livery only selects it and must not add a second entry. An id the car
    // does not have, such as 9 below, changes neither the list nor the selection.
    car.UnlockLivery(1);
    EXPECT_EQ(car.Data().liveries, (std::vector<std::uint8_t>{1, 2}));
    EXPECT_TRUE(car.IsSelectedLivery(1));

    car.UnlockLivery(9);
    EXPECT_TRUE(car.IsSelectedLivery(1));
    EXPECT_EQ(car.Data().liveries.size(), 2u);

    car.Data().currentLivery = 7;
    EXPECT_EQ(car.GetSelectedLivery(), nullptr);
    car.UnlockLivery(3);
    EXPECT_TRUE(car.AllLiveriesPurchased());
}

TEST_F(CarRulesTest, RandomLiveriesForRivals) {
    Car& car = Catalogue(30001);
    const Module::Cars::CarLivery* selected = &car.liveries[1];
    // The picks are random, so one pass could succeed by luck; twenty make a wrong pick likely to
    // show.
    for (int pick = 0; pick < 20; ++pick) {
        EXPECT_NE(car.GetLiveryExcept(selected), selected);
        EXPECT_NE(car.GetRandomLivery(), nullptr);
    }
    Car& single = Catalogue(30002);
    // With a single livery there is no alternative, so the excluded one is returned. Callers
    // cannot rely on getting a different livery.
    EXPECT_EQ(single.GetLiveryExcept(&single.liveries.front()), &single.liveries.front());
    EXPECT_EQ(Catalogue(30005).GetRandomLivery(), nullptr);
    EXPECT_EQ(Catalogue(30005).GetLiveryExcept(nullptr), nullptr);
    EXPECT_EQ(Catalogue(30005).GetDefaultLivery(), nullptr);
}

TEST_F(CarRulesTest, PosterPartsComeShuffledWithTheCentreLast) {
    Car& car = Owned(30001);
    const std::vector<int> parts = car.GetUnCollectedPosterPartList();
    ASSERT_EQ(parts.size(), 21u);
    EXPECT_EQ(parts[19], 10);
    EXPECT_EQ(parts[20], 11);
    std::vector<int> sorted = parts;
    std::sort(sorted.begin(), sorted.end());
    for (int part = 0; part < 21; ++part) {
        EXPECT_EQ(sorted[part], part);
    }

    // An index above the range is clamped to the last part, 20, while a negative one is ignored,
    // which is why the count below stays at 1.
    car.CollectPosterPart(25);
    EXPECT_TRUE(car.IsPosterPartCollected(20));
    car.CollectPosterPart(-1);
    EXPECT_EQ(car.GetCollectedPosterPartsNum(), 1);
    EXPECT_EQ(car.GetUncollectedPosterPartsNum(), 20);
    EXPECT_EQ(PlayerDB::Cars().GetPosterHighlightCar(), 30001);

    // Leaves out only the first centre part, number 10. Part 20 is collected a second time here,
    // and the checks that follow need that repeat to do no harm.
    for (int part : parts) {
        if (part != parts[19]) {
            car.CollectPosterPart(part);
        }
    }
    std::optional<std::vector<int>> prize;
    // Three parts are asked for but one remains, so the list is shorter than requested and the
    // call still succeeds. Once the poster is complete it fails and also clears the earlier prize.
    EXPECT_TRUE(car.TryGetPosterParts(3, prize));
    EXPECT_EQ(prize, std::vector<int>{10});
    EXPECT_EQ(car.GetUncollectedPosterPart(), 10);
    EXPECT_FALSE(car.IsPosterComplete());
    car.CollectPosterPart(10);
    EXPECT_TRUE(car.IsPosterComplete());
    EXPECT_FALSE(car.TryGetPosterParts(1, prize));
    EXPECT_FALSE(prize.has_value());
    EXPECT_EQ(car.GetUncollectedPosterPart(), -1);
    EXPECT_EQ(car.poster.GetPartSpriteName(0), "sprite_UI_Poster__01");
}

TEST_F(CarRulesTest, PerPlayerStateOfACarNotUnlockedIsNeitherReadNorStored) {
    Car& car = Catalogue(30001);
    EXPECT_EQ(car.GetCondition(), 100);
    EXPECT_EQ(car.GetCondition(2), 100);
    EXPECT_EQ(car.GetBodyPartsNum(), 4);
    EXPECT_FALSE(car.HasLowPart());
    EXPECT_EQ(car.GetRemainingRaceCredits(), 0);
    EXPECT_EQ(car.GetTurboFill(), 0);
    car.ClaimRaceCredits(5);
    // Writes to a locked car's records must go nowhere. The checks that follow confirm that none
    // of these calls created an entry in the player's data.
    car.Jackpotdata().spinCash = 9;
    car.LuckyTime().spins = 4;
    car.StartRepair(0);
    car.WashCar();
    EXPECT_FALSE(PlayerDB::Cars().Contains(30001));
    EXPECT_TRUE(PlayerDB::Cars().luckyTimeData.empty());
    EXPECT_TRUE(PlayerDB::Cars().jackpotData.empty());

    car.UnlockFree();
    car.ClaimRaceCredits(5);
    car.ClaimRaceCredits(-3);
    EXPECT_EQ(car.GetRemainingRaceCredits(), 10);
    car.LuckyTime().spins = 4;
    EXPECT_EQ(PlayerDB::Cars().luckyTimeData.Find(30001)->spins, 4);
    // Unlocking is enough for the lucky time record to be stored, as shown just above, but not for
    // the jackpot record of this car.
    car.Jackpotdata().spinCash = 9;
    EXPECT_TRUE(PlayerDB::Cars().jackpotData.empty());
    // 39 counts as low although a repair is only required from 35 down; the two limits are
    // separate.
    SetParts(car, {39, 100, 100, 100});
    EXPECT_TRUE(car.HasLowPart());
    EXPECT_TRUE(car.IsLowCondition(0));
    EXPECT_FALSE(car.IsLowCondition(1));
}

TEST_F(CarRulesTest, TheCareerCarRepairsForFreeEarlyInTheFirstSeason) {
    Car& car = Owned(30001);
    EXPECT_FALSE(car.IsRepairFree());
    PlayerDB::Cars().currentCareerCarId = 30001;
    EXPECT_TRUE(car.IsRepairFree());
    // Up to three events in the first season keep the repair free, and the fourth ends it. With no
    // season list at all, as in the check before, it is free too.
    PlayerDB::Games().careerGames.assign(1, std::vector<CareerEventData>(3));
    EXPECT_TRUE(car.IsRepairFree());
    PlayerDB::Games().careerGames[0].resize(4);
    EXPECT_FALSE(car.IsRepairFree());
    // Brings the event count back under the limit, so that only the completed season can end the
    // free repair.
    PlayerDB::Games().careerGames[0].resize(2);
    PlayerDB::Games().completedSeasons = 1;
    EXPECT_FALSE(car.IsRepairFree());
}

} // namespace
