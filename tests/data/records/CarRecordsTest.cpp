/*
 * Checks the rules of the car, garage, poster and wallet records, mostly by setting fields
 * directly, calling one operation and reading the result. Tests that depend on time or on PlayerDB
 * use a fixture: repair times are given relative to start, and At moves the clock that many
 * seconds past it. The fixture also installs an online service that counts cache resets, so that
 * garage changes can be checked for their effect outside the records.
 */
#include "../PlayerDataTest.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/VehicleData.h"
#include "engine/core/Json.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <initializer_list>

namespace {

using Module::Cars::CarRepairState;

// Starts from a valid new record and overwrites its parts in order. The index is not checked, so
// the list must not be longer than the parts Create makes; the tests pass four values.
VehicleData WithParts(std::initializer_list<int> values) {
    VehicleData record = VehicleData::Create(30001, 1);
    int part = 0;
    for (int value : values) {
        record.parts[part++].value = static_cast<std::uint8_t>(value);
    }
    return record;
}

// Counts the backend cache resets a garage change asks for.
class CountingOnline : public data_test::RecordingOnline {
public:
    void ClearCache() override { ++cacheClears; }
    int cacheClears = 0;
};

// A minimal purchasable for both unlocking and spending. The price is signed, because the wallet
// must also accept negative prices.
struct Priced : IPurchasable {
    std::int32_t id;
    FundType type;
    std::int32_t price;
    Priced(std::int32_t id, FundType type, std::int32_t price) : id(id), type(type), price(price) {}
    std::int32_t ID() const override { return id; }
    FundType Currency() const override { return type; }
    std::int32_t Price() const override { return price; }
};

class CarRecordsTest : public data_test::PlayerDataTest {
protected:
    // Declared before the guard that installs it, so it is destroyed after the guard and outlives
    // its own installation.
    CountingOnline counting;

private:
    testing_support::ScopedService<OnlineServices> installed{counting};
};

TEST(VehicleDataTest, NewAndEmptyRecords) {
    const VehicleData created = VehicleData::Create(30001, 2);
    EXPECT_TRUE(created.IsValid());
    EXPECT_EQ(created.liveries, std::vector<std::uint8_t>{2});
    EXPECT_EQ(created.currentLivery, 2);
    EXPECT_TRUE(created.isNew);
    EXPECT_EQ(created.vsModeWins, -1);
    EXPECT_EQ(created.GetCondition(), 100);
    EXPECT_EQ(created.GetRemainingRaceCredits(), 15);

    const VehicleData empty = VehicleData::Empty();
    EXPECT_FALSE(empty.IsValid());
    EXPECT_EQ(empty.parts.size(), 4u);
    EXPECT_EQ(empty.GetCondition(), 0);

    // Resets a copy, since created is const. A new record has vsModeWins at -1, so the reset has a
    // value to clear.
    VehicleData counted = created;
    counted.ResetWins();
    EXPECT_EQ(counted.vsCareerWins + counted.rxEventsWins + counted.vsModeWins, 0);
}

// The sum is divided by four and cut off: 99 + 99 + 99 + 98 = 395 gives 98, and a sum of 3 gives
// 0.
TEST(VehicleDataTest, ConditionIsTheMeanOverFourPartsTruncated) {
    struct Case {
        std::initializer_list<int> parts;
        int condition;
    };
    for (const Case& c : {Case{{100, 100, 60, 40}, 75}, Case{{99, 99, 99, 98}, 98}, Case{{0, 0, 0, 3}, 0}}) {
        EXPECT_EQ(WithParts(c.parts).GetCondition(), c.condition);
    }
    VehicleData extra = WithParts({100, 100, 100, 100});
    // Eight extra parts of 255 bring the sum to 400 + 2040 = 2440. A quarter of that is 610, so
    // the result is capped at 255. An index past the last part reads as 0.
    extra.parts.resize(12, BodyPartData{255, 0});
    EXPECT_EQ(extra.GetCondition(), 255);
    EXPECT_EQ(extra.GetCondition(2), 100);
    EXPECT_EQ(extra.GetCondition(12), 0);
}

TEST_F(CarRecordsTest, PartStateByTimerAndThreshold) {
    struct Case {
        int value;
        std::int64_t endIn;
        int minVal;
        CarRepairState state;
    };
    // The threshold is inclusive, 35 is due and 36 is not, yet a full part is not due even at a
    // threshold of 100. A set end time outranks the value: part 10 is Repairing before it and
    // Complete after it.
    for (const Case& c : {Case{35, 0, 35, CarRepairState::Required}, Case{36, 0, 35, CarRepairState::None},
                          Case{99, 0, 100, CarRepairState::Required}, Case{100, 0, 100, CarRepairState::None},
                          Case{10, 30, 35, CarRepairState::Repairing}, Case{10, -1, 35, CarRepairState::Complete},
                          Case{10, 1 - start, 35, CarRepairState::Complete}}) {
        // An endIn of 0 stands for no repair and becomes end time 0. The row with 1 - start gives
        // end time 1, the smallest one that still counts as a repair.
        const BodyPartData part{static_cast<std::uint8_t>(c.value), c.endIn == 0 ? 0 : start + c.endIn};
        EXPECT_EQ(part.GetRepairState(c.minVal), c.state) << c.value << " ending in " << c.endIn;
    }
}

TEST_F(CarRecordsTest, RepairsRunOneAfterTheOther) {
    VehicleData record = WithParts({20, 100, 40, 100});
    record.parts[0].repairEndTime = start + 50;
    // The new repair queues behind the running one: 50 + 30 = 80. The value stays 40 until Repair
    // is called, and starting one on part 7, which does not exist, does nothing.
    record.StartRepair(2, 30);
    EXPECT_EQ(record.GetRepairEndTime(2), start + 80);
    EXPECT_EQ(record.GetRepairEndTime(), start + 80);
    EXPECT_EQ(record.parts[2].value, 40);
    record.StartRepair(7, 30);
    EXPECT_EQ(record.GetRepairEndTime(7), 0);

    // A repair started after the others ended begins now.
    At(200);
    record.StartRepair(1, 10);
    EXPECT_EQ(record.GetRepairEndTime(1), start + 210);

    record.repairCounter = 4;
    // Part 7 does not exist, yet the call still sets repairCounter back to 0.
    record.Repair(7);
    EXPECT_EQ(record.repairCounter, 0);
    record.repairCounter = 4;
    record.Repair(2);
    EXPECT_EQ(record.parts[2].value, 100);
    EXPECT_EQ(record.parts[2].repairEndTime, 0);
    EXPECT_EQ(record.repairCounter, 0);
    record.Repair();
    EXPECT_EQ(record.GetRepairEndTime(), 0);
    EXPECT_EQ(record.GetCondition(), 100);
}

TEST_F(CarRecordsTest, RepairModeWhileAPartIsDueOrARepairRuns) {
    VehicleData record = WithParts({100, 100, 100, 100});
    EXPECT_FALSE(record.IsInRepairMode());
    record.parts[1].value = 35;
    EXPECT_TRUE(record.IsInRepairMode());
    record.parts[1].repairEndTime = start + 20;
    EXPECT_TRUE(record.IsInRepairMode());
    // The end time itself already counts as over. Repair mode ends although the part still has
    // value 35, because its state is now Complete and no longer due.
    At(20);
    EXPECT_FALSE(record.IsInRepairMode());
    record.dirt = 40;
    record.wetness = 10;
    record.WashCar();
    EXPECT_EQ(record.dirt + record.wetness, 0);
}

// A level takes 180 points. One call uses up as many levels as fit, so 400 leaves 400 - 360 = 40.
// The level comes from the total, rounded down: 359 gives 1, 360 gives 2, and 359 + 180 = 539
// still gives 2.
TEST_F(CarRecordsTest, GarageLevelsFromPoints) {
    PlayerCarsData garage;
    garage.garagePts = 400;
    EXPECT_TRUE(garage.CheckGarageLevelUp());
    EXPECT_EQ(garage.garagePts, 40);
    EXPECT_FALSE(garage.CheckGarageLevelUp());
    garage.garagePts = 180;
    EXPECT_TRUE(garage.CheckGarageLevelUp());
    EXPECT_EQ(garage.garagePts, 0);

    for (auto [total, level] : {std::pair{0, 0}, {359, 1}, {360, 2}}) {
        garage.totalGaragePts = total;
        EXPECT_EQ(garage.GarageLevel(), level);
    }
    garage.totalGaragePts = 360;
    garage.AddGaragePts(180);
    EXPECT_EQ(garage.GarageLevel(), 3);
    garage.totalGaragePts = 359;
    garage.AddGaragePts(180);
    EXPECT_EQ(garage.GarageLevel(), 2);
    EXPECT_EQ(garage.garagePts, 360);
}

TEST_F(CarRecordsTest, OwnedCarsAndTheCarsNotOwned) {
    PlayerCarsData& garage = PlayerDB::Cars();
    EXPECT_FALSE(garage.ContainsAny({30001}));
    // For an empty list the answer depends on the garage: false while it holds no car, true once
    // it holds one.
    EXPECT_FALSE(garage.AllContains({}));

    // Asking for a car not owned returns a writable placeholder. Writing to it neither adds the
    // car nor shows up in the next lookup of another missing car.
    VehicleData& stranger = garage.GetVehicleData(30001);
    EXPECT_FALSE(stranger.IsValid());
    stranger.raceCr = 9;
    EXPECT_FALSE(garage.Contains(30001));
    EXPECT_EQ(garage.GetVehicleData(30002).raceCr, 0);

    garage.UnlockFree(30001, 1);
    EXPECT_EQ(counting.cacheClears, 1);
    EXPECT_TRUE(garage.Contains(30001));
    EXPECT_FALSE(garage.IsCarPurchased(30001));
    EXPECT_EQ(garage.GetVehicleData(30001).spent.value, 0);
    EXPECT_TRUE(garage.ContainsAny({30005, 30001}));
    EXPECT_FALSE(garage.AllContains({30005, 30001}));
    EXPECT_TRUE(garage.AllContains({}));

    const Priced bought(30005, FundType::Gold, 120);
    // Unlocking stores the price in the record, but the car counts as purchased through
    // SetCarPurchased. The two calls together cause one further cache reset.
    garage.Unlock(bought, 2);
    garage.SetCarPurchased(bought);
    EXPECT_EQ(counting.cacheClears, 2);
    EXPECT_EQ(garage.GetVehicleData(30005).spent.value, 120);
    EXPECT_EQ(garage.GetVehicleData(30005).spent.type, FundType::Gold);
    EXPECT_EQ(garage.GetVehicleData(30005).currentLivery, 2);
    EXPECT_TRUE(garage.IsCarPurchased(30005));
    EXPECT_EQ(PlayerDB::Flush("test"), PlayerDB::Error::None);
    EXPECT_TRUE(std::filesystem::exists(SaveFile()));

    // Unlocking an owned car keeps its record.
    garage.GetVehicleData(30005).raceCr = 3;
    garage.Unlock(bought, 1);
    EXPECT_EQ(garage.GetVehicleData(30005).raceCr, 3);

    garage.totalGaragePts = 100;
    // Removal takes garage points away without going below 0. A second removal finds no car and
    // leaves the points alone.
    garage.RemoveCar(30005);
    EXPECT_FALSE(garage.Contains(30005));
    EXPECT_EQ(garage.totalGaragePts, 0);
    garage.totalGaragePts = 400;
    garage.RemoveCar(30005);
    EXPECT_EQ(garage.totalGaragePts, 400);
}

TEST_F(CarRecordsTest, ResetEmptiesTheGarageButKeepsTheSpinsUsed) {
    PlayerCarsData garage;
    garage.UnlockFree(30001, 1);
    garage.satildi[30001] = Currency(FundType::Cash, 10);
    garage.GetLuckyTimeData(30001).spins = 3;
    garage.GetJackpotData(30001).spinCash = 3;
    garage.posterData.Collect(30001, 4);
    garage.garagePts = 50;
    garage.totalGaragePts = 500;
    // Set to 3 so that the return to 1 is visible; the environment resets to 1, not to 0 like the
    // counters.
    garage.SetGarageEnvironment(3);
    garage.CurrentVsCarId(30001);
    garage.currentCareerCarId = 30001;
    garage.ltSpinnedNum = 12;
    garage.Reset();
    EXPECT_TRUE(garage.cars.empty() && garage.satildi.empty() && garage.luckyTimeData.empty());
    EXPECT_TRUE(garage.jackpotData.empty());
    EXPECT_EQ(garage.posterData.GetTotalCollectedPostersNum(), 0);
    EXPECT_EQ(garage.garagePts + garage.totalGaragePts + garage.CurrentVsCarId() + garage.currentCareerCarId, 0);
    EXPECT_TRUE(garage.IsCurrentGarageEnvironment(1));
    EXPECT_EQ(garage.ltSpinnedNum, 12);
}

TEST_F(CarRecordsTest, SpendingBooksTheMagnitudeUnderItsTag) {
    PlayerInventoryData& wallet = PlayerDB::Inventory();
    wallet.cash = 1000;
    wallet.gold = 500;
    // The sign is ignored, so -500 is covered by exactly 500 Gold. A Bundle price is refused even
    // at 0, as no balance stands behind it.
    EXPECT_TRUE(wallet.HasCurrency(Priced(1, FundType::Gold, -500)));
    EXPECT_FALSE(wallet.HasCurrency(Priced(1, FundType::Gold, 501)));
    EXPECT_FALSE(wallet.HasCurrency(Priced(1, FundType::Bundle, 0)));
    int changes = 0;
    PlayerDB::OnFundChange.Add(this, [&](FundType type) { changes += type == FundType::Cash ? 1 : 0; });
    // Cash goes 1000 - 300 - 200 = 500. The call with both flags set reports a change and the
    // others do not. An empty tag is booked as unknown, and an amount of 0 creates no entry.
    wallet.SpendCurrency(Priced(1, FundType::Cash, -300), "car_purchase", true, true);
    wallet.SpendCash(200, "", false, false);
    wallet.SpendCash(0, "car_upgrade", false, false);
    // The handler captures changes by reference, so it must be removed before that local goes out
    // of scope.
    PlayerDB::OnFundChange.Remove(this);
    EXPECT_EQ(wallet.cash, 500);
    EXPECT_EQ(changes, 1);
    EXPECT_EQ((wallet.spent[FundType::Cash]["car_purchase"]), 300);
    EXPECT_EQ((wallet.spent[FundType::Cash]["unknown"]), 200);
    EXPECT_FALSE(wallet.spent[FundType::Cash].contains("car_upgrade"));
}

// Part 9 is collected twice but counts once. Showing the parts clears their highlight and keeps
// them collected, and -1 means no car has new parts.
TEST(PosterRecordTest, CollectingMarksNewPartsOnce) {
    PlayerCarsData garage;
    PosterData& posters = garage.posterData;
    EXPECT_EQ(garage.GetPosterHighlightCar(), -1);
    posters.Collect(30001, 4);
    posters.Collect(30001, 9);
    posters.Collect(30001, 9);
    EXPECT_EQ(posters.GetHighlightedPostersNum(), 2);
    EXPECT_EQ(garage.GetPosterHighlightCar(), 30001);
    EXPECT_TRUE(posters.IsCollected(30001, 9));
    EXPECT_FALSE(posters.IsCollected(30002, 9));

    std::vector<std::int32_t> shown;
    posters.GetCarPosterHighlightList(30001, shown);
    EXPECT_EQ(shown, (std::vector<std::int32_t>{4, 9}));

    garage.PostersHighlighted(30001);
    EXPECT_EQ(posters.GetHighlightedPostersNum(), 0);
    EXPECT_EQ(garage.GetPosterHighlightCar(), -1);
    EXPECT_EQ(posters.GetCollectedPosterPartsNum(30001), 2);
    posters.GetCarPosterHighlightList(30001, shown);
    EXPECT_EQ(shown, (std::vector<std::int32_t>{4, 9})) << "kept by the caller once the parts were shown";

    // A part collected again is not new again.
    posters.Collect(30001, 4);
    EXPECT_EQ(posters.GetHighlightedPostersNum(), 0);
    posters.Collect(30002, 0);
    EXPECT_EQ(posters.GetTotalCollectedPostersNum(), 3);
    EXPECT_EQ(garage.GetPosterHighlightCar(), 30002);
}

// An empty map may be stored as a JSON array instead of an object. Reading it must give a map that
// can still be filled, which the Collect call checks.
TEST(PosterRecordTest, AnEmptyStoredMapReadsLikeNone) {
    PosterData posters;
    from_json(engine::Json::parse(R"({"collected": [], "highlightPosters": []})"), posters);
    EXPECT_EQ(posters.GetTotalCollectedPostersNum(), 0);
    posters.Collect(30001, 2);
    EXPECT_EQ(posters.GetCollectedPosterPartsNum(30001), 1);
    posters.Reset();
    EXPECT_EQ(posters.GetCollectedPosterPartsNum(30001), 0);
    EXPECT_EQ(posters.GetHighlightedPostersNum(), 0);
}

} // namespace
