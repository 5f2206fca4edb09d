/*
 * Follows the fuel tank through spending, timed refills, upgrades, refunds and premium plans.
 * Three values work together: the units held, the bought size and the time the next unit is due,
 * where 0 means the clock is off. A spend from a full tank starts the clock, CheckFuelTimeUp adds
 * what came due, and reaching the full size stops it again. A running plan adds room on top of the
 * bought size. Tests move time with At, counted in seconds from start, and usually set the state
 * up with Tank first.
 */
#include "data/records/InventoryTest.h"
#include "data/settings/DefaultSettings.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>

namespace data_test {
namespace {

// Refill intervals in seconds. They differ from one another so that an expected due time shows
// which one was picked.
constexpr std::int32_t Lv1 = 600;
constexpr std::int32_t Lv2 = 540;
constexpr std::int32_t Lv3 = 480;

class FuelTest : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        DefaultSettings& settings = DefaultSettings::Instance();
        // The settings are one shared instance, so they are written anew before each test here.
        // Without that, a test that changes one, such as the zero interval, would affect those
        // after it.
        settings.minFuelCapacity = 6;
        settings.maxFuelCapacity = 14;
        settings.fuelIntervalLv1 = Lv1;
        settings.fuelIntervalLv2 = Lv2;
        settings.fuelIntervalLv3 = Lv3;
    }

    // A tank of that bought size holding that much, with the next unit due at that time.
    static void Tank(std::uint8_t capacity, std::uint8_t fuel, std::int64_t nextFuelTime) {
        // Setting the state this way must raise no fuel event: the refuel test calls Tank twice
        // and still counts just its two refuels.
        Inventory().fuelCapacity = capacity;
        Inventory().SetFuel(fuel);
        Inventory().nextFuelTime = nextFuelTime;
    }
};

TEST_F(FuelTest, ANewPlayerHasAFullTankOfTheSmallestSize) {
    EXPECT_EQ(Inventory().Fuel(), 6);
    EXPECT_EQ(Inventory().fuelCapacity, 6);
    EXPECT_EQ(Inventory().nextFuelTime, 0);
    EXPECT_TRUE(Inventory().IsFuelFull());
    EXPECT_FALSE(Inventory().IsTankFullUpgraded());
}

TEST_F(FuelTest, ASpendFromAFullTankStartsTheRefillClockAndALaterOneKeepsIt) {
    Inventory().SpendFuel(1);
    EXPECT_EQ(Inventory().Fuel(), 5);
    EXPECT_EQ(Inventory().nextFuelTime, start + Lv1);
    At(100);
    // The second spend comes 100 seconds later, yet the unit stays due at start + 600. Restarting
    // the clock on every spend would put off the refill again and again.
    Inventory().SpendFuel(1);
    EXPECT_EQ(Inventory().Fuel(), 4);
    EXPECT_EQ(Inventory().nextFuelTime, start + Lv1);
    EXPECT_EQ(fuelEvents, 2);
}

TEST_F(FuelTest, ASpendAfterADueRefillWasMissedStartsAFreshInterval) {
    // The unit was due 50 seconds ago and no tick has collected it. The spend replaces the stale
    // time with start + 600.
    Tank(6, 3, start - 50);
    Inventory().SpendFuel(1);
    EXPECT_EQ(Inventory().nextFuelTime, start + Lv1);
}

TEST_F(FuelTest, ASpendOfMoreThanTheTankHoldsDoesNothing) {
    Tank(6, 1, start + 30);
    // Asking for 2 with 1 in the tank takes nothing at all, not the one unit that is there. A
    // negative amount is ignored too, so it cannot add fuel.
    Inventory().SpendFuel(2);
    Inventory().SpendFuel(-1);
    EXPECT_EQ(Inventory().Fuel(), 1);
    EXPECT_EQ(Inventory().nextFuelTime, start + 30);
    EXPECT_EQ(fuelEvents, 0);
    EXPECT_FALSE(Inventory().OwnFuel(2));
    EXPECT_TRUE(Inventory().OwnFuel(1));
}

TEST_F(FuelTest, ATickAtTheRefillTimeAddsAUnitAndOneSecondEarlierNothing) {
    Tank(6, 2, start + Lv1);
    At(Lv1 - 1);
    EXPECT_FALSE(Inventory().IsNextFuelTimeExpired());
    EXPECT_FALSE(Inventory().CheckFuelTimeUp());
    EXPECT_EQ(Inventory().Fuel(), 2);
    At(Lv1);
    EXPECT_TRUE(Inventory().IsNextFuelTimeExpired());
    EXPECT_TRUE(Inventory().CheckFuelTimeUp());
    EXPECT_EQ(Inventory().Fuel(), 3);
    // The next time is counted on from the time that was due, giving start + 1200.
    EXPECT_EQ(Inventory().nextFuelTime, start + 2 * Lv1);
}

// Units that came due together are added at once, but the refill time moves by one interval per tick, so the
// next ticks add one unit each until it is ahead of the clock again.
TEST_F(FuelTest, TicksAfterALongAbsenceCatchUpOneIntervalAtATime) {
    const std::int64_t due = start;
    Tank(6, 0, due);
    // At +1500 two whole intervals have passed, so 2 units are added and the due time becomes
    // +600. At +1501 the gap is 901 seconds, which adds 1. At +1502 it is 302 seconds, less than
    // an interval, but a time that was reached still gives 1. At +1503 the due time of +1800 lies
    // ahead and nothing changes.
    const std::vector<std::pair<std::int64_t, int>> ticks = {{1500, 2}, {1501, 3}, {1502, 4}, {1503, 4}};
    const std::vector<std::int64_t> nextTimes = {due + 600, due + 1200, due + 1800, due + 1800};
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        At(ticks[i].first);
        Inventory().CheckFuelTimeUp();
        EXPECT_EQ(Inventory().Fuel(), ticks[i].second) << "tick at +" << ticks[i].first;
        EXPECT_EQ(Inventory().nextFuelTime, nextTimes[i]) << "tick at +" << ticks[i].first;
    }
}

TEST_F(FuelTest, ATickThatFillsTheTankStopsTheClockAndTheNextSpendStartsAFreshOne) {
    Tank(6, 5, start);
    EXPECT_TRUE(Inventory().CheckFuelTimeUp());
    EXPECT_TRUE(Inventory().IsFuelFull());
    EXPECT_EQ(Inventory().nextFuelTime, 0);
    // The spend comes 42 seconds after the clock stopped, so the new unit is due at 42 + 600 =
    // 642, with nothing left over from the old due time.
    At(42);
    Inventory().SpendFuel(1);
    EXPECT_EQ(Inventory().nextFuelTime, start + 42 + Lv1);
}

TEST_F(FuelTest, ATickOnAFullTankAtStartKeepsItFull) {
    // A due time of 0 counts as expired, so the tick returns true although no unit was added. The
    // return value therefore does not prove that the fuel rose.
    EXPECT_TRUE(Inventory().IsNextFuelTimeExpired());
    EXPECT_TRUE(Inventory().CheckFuelTimeUp());
    EXPECT_EQ(Inventory().Fuel(), 6);
    EXPECT_EQ(Inventory().nextFuelTime, 0);
}

// The asset is expected to give positive intervals; one of 0 refills the tank at once instead of dividing by it.
TEST_F(FuelTest, AZeroRefillIntervalFillsTheTankAtOnce) {
    DefaultSettings::Instance().fuelIntervalLv1 = 0;
    // With the usual interval this tick would add one unit and leave 2 in the tank.
    Tank(6, 1, start - 10);
    EXPECT_TRUE(Inventory().CheckFuelTimeUp());
    EXPECT_EQ(Inventory().Fuel(), 6);
    EXPECT_EQ(Inventory().nextFuelTime, 0);
}

TEST_F(FuelTest, RefuelFillsUpToTheTankAndClearsTheTimer) {
    Tank(8, 3, start + 100);
    // 3 + 20 is cut to the size of 8 and the timer is cleared. In the second round 3 + 2 = 5
    // leaves room, so the pending time must survive.
    Inventory().Refuel(20);
    EXPECT_EQ(Inventory().Fuel(), 8);
    EXPECT_EQ(Inventory().nextFuelTime, 0);
    Tank(8, 3, start + 100);
    Inventory().Refuel(2);
    EXPECT_EQ(Inventory().Fuel(), 5);
    EXPECT_EQ(Inventory().nextFuelTime, start + 100);
    EXPECT_EQ(fuelEvents, 2);
}

TEST_F(FuelTest, AnUpgradeOfAFullTankAddsRoomThatStartsRefilling) {
    // The argument is the new size, not the units to add. The tank was full with its clock off, so
    // the interval starts now and is already that of size 8. A later call with a smaller size is
    // ignored and raises no event.
    Inventory().UpgradeFuelTank(8);
    EXPECT_EQ(Inventory().fuelCapacity, 8);
    EXPECT_EQ(Inventory().Fuel(), 6);
    EXPECT_EQ(Inventory().nextFuelTime, start + Lv2);
    EXPECT_EQ(fuelEvents, 1);
    Inventory().UpgradeFuelTank(6);
    EXPECT_EQ(Inventory().fuelCapacity, 8);
    EXPECT_EQ(fuelEvents, 1);
}

TEST_F(FuelTest, AnUpgradeOfATankThatIsNotFullKeepsItsTimer) {
    Tank(6, 4, start + 77);
    // 20 is cut to the largest size, 14. The unit under way keeps its due time even though the
    // size has changed.
    Inventory().UpgradeFuelTank(20);
    EXPECT_EQ(Inventory().fuelCapacity, 14);
    EXPECT_TRUE(Inventory().IsTankFullUpgraded());
    EXPECT_EQ(Inventory().nextFuelTime, start + 77);
}

TEST_F(FuelTest, ARefundedUpgradeShrinksTheTank) {
    Tank(10, 10, 0);
    // Here the argument is the number of units to take off: 10 - 2 = 8. The fuel above that is
    // lost, and the tank is still full, so the clock stays off.
    Inventory().RemoveFuelUpgrade(2);
    EXPECT_EQ(Inventory().fuelCapacity, 8);
    EXPECT_EQ(Inventory().Fuel(), 8);
    EXPECT_EQ(Inventory().nextFuelTime, 0);

    // With 5 of 8 units left the tank is not full and no clock is running, so the refund has to
    // start one.
    Tank(10, 5, 0);
    Inventory().RemoveFuelUpgrade(2);
    EXPECT_EQ(Inventory().Fuel(), 5);
    EXPECT_EQ(Inventory().nextFuelTime, start + Lv2);

    // More than was bought on top of the smallest tank is not taken.
    Inventory().RemoveFuelUpgrade(3);
    EXPECT_EQ(Inventory().fuelCapacity, 8);
    EXPECT_EQ(fuelEvents, 2);
}

TEST_F(FuelTest, TheBoughtSizeStaysWithinTheSmallestAndLargestTank) {
    Inventory().SetFullFuelCapacity(20);
    EXPECT_EQ(Inventory().fuelCapacity, 14);
    Inventory().SetFullFuelCapacity(2);
    EXPECT_EQ(Inventory().fuelCapacity, 6);
    // Writing the field directly goes past the limits of the setter. FullFuelCapacity then cuts
    // the value to 14 and also stores it back, so this getter changes state.
    Inventory().fuelCapacity = 30;
    EXPECT_EQ(Inventory().FullFuelCapacity(), 14);
    EXPECT_EQ(Inventory().fuelCapacity, 14);
}

TEST_F(FuelTest, ARunningPlanAddsItsUnitsUntilItLapses) {
    StartPlan();
    EXPECT_EQ(Inventory().FullFuelCapacity(), 10);
    Inventory().Refuel(10);
    EXPECT_EQ(Inventory().Fuel(), 10);
    EXPECT_EQ(Inventory().fuelCapacity, 6);
    // The interval follows the bought size, not the extra room.
    Inventory().SpendFuel(1);
    EXPECT_EQ(Inventory().nextFuelTime, start + Lv1);
    // One second more than the 120 that still count as running. The extra 4 units of room go, and
    // the 9 units held are cut to 6.
    At(86400 + 121);
    EXPECT_EQ(Inventory().FullFuelCapacity(), 6);
    EXPECT_EQ(Inventory().Fuel(), 6);
    EXPECT_TRUE(Inventory().IsFuelFull());
}

TEST_F(FuelTest, StartingAPlanOnATankFullAtItsPlainSizeStartsFillingTheExtraRoom) {
    Tank(6, 6, 0);
    Inventory().SubscribeToPremiumPlan(store);
    const SubData& plan = Inventory().currentSubscription;
    EXPECT_EQ(plan.id, OnePlanStore::PlanId);
    // The seven days run from the moment of subscribing.
    EXPECT_EQ(plan.expiryTime, start + 7 * 86400);
    EXPECT_EQ(plan.startTime, start);
    EXPECT_EQ(Inventory().subscriptionNum, 1);
    EXPECT_EQ(Inventory().FullFuelCapacity(), 10);
    EXPECT_EQ(Inventory().Fuel(), 6);
    // 6 units were a full tank before the plan, but are 6 of 10 with it, so the clock has to
    // start.
    EXPECT_EQ(Inventory().nextFuelTime, start + Lv1);
    EXPECT_EQ(fuelEvents, 1);
}

TEST_F(FuelTest, RenewingARunningPlanOverAFullTankKeepsTheClockOff) {
    StartPlan();
    // 10 units fill the bought 6 plus the plan's 4.
    Tank(6, 10, 0);
    At(100);
    Inventory().SubscribeToPremiumPlan(store);
    // The new end is counted from the renewal at +100, not added to the end of the plan that was
    // running.
    EXPECT_EQ(Inventory().currentSubscription.expiryTime, start + 100 + 7 * 86400);
    EXPECT_EQ(Inventory().Fuel(), 10);
    EXPECT_EQ(Inventory().nextFuelTime, 0);
    EXPECT_EQ(fuelEvents, 1);
}

// Both times are offsets from start, with 0 standing for a clock that is off. A negative
// sincePreviousEnd means the plan is still running: -500 ends 500 seconds from now.
struct PlanStartCase {
    const char* name;
    // Seconds past the end of the previous plan; none when there was none.
    std::optional<std::int64_t> sincePreviousEnd;
    std::uint8_t fuel;
    std::int64_t nextFuelTime;
    std::int64_t expectedNextFuelTime;
};

class PlanStartTest : public FuelTest, public testing::WithParamInterface<PlanStartCase> {};

// A fresh start on a tank full at its plain size starts the clock, a renewal over a full tank (the two minutes of
// grace count as running) stops it; otherwise the clock runs on as it was.
TEST_P(PlanStartTest, AStartOrRenewalSetsTheRefillClockByTheTank) {
    const PlanStartCase& c = GetParam();
    if (c.sincePreviousEnd) {
        Inventory().currentSubscription = {OnePlanStore::PlanId, start - *c.sincePreviousEnd, start - 86400};
    }
    // 0 is passed through as it is, because start + 0 would be a unit due right now instead of a
    // stopped clock.
    Tank(6, c.fuel, c.nextFuelTime == 0 ? 0 : start + c.nextFuelTime);
    Inventory().SubscribeToPremiumPlan(store);
    EXPECT_EQ(Inventory().nextFuelTime, c.expectedNextFuelTime == 0 ? 0 : start + c.expectedNextFuelTime);
    // The previous plan was written straight to the field, so just the one subscription is
    // counted.
    EXPECT_EQ(Inventory().subscriptionNum, 1);
}

// The 121 and 120 rows sit on either side of the grace limit. At 121 the plan has lapsed, 6 units
// count as full and a new interval begins. At 120 it still runs, 10 units are full and the pending
// 300 is cleared.
INSTANTIATE_TEST_SUITE_P(PlayerInventoryData, PlanStartTest,
                         testing::Values(PlanStartCase{"FirstPlanOnAHalfTank", std::nullopt, 3, 77, 77},
                                         PlanStartCase{"LapsedPlanOnAFullTank", 121, 6, 0, Lv1},
                                         PlanStartCase{"RenewalInTheGraceTimeOnAFullTank", 120, 10, 300, 0},
                                         PlanStartCase{"RenewalOnAHalfTank", -500, 3, 77, 77}),
                         [](const testing::TestParamInfo<PlanStartCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(FuelTest, ThePlanRoomIsCappedByTheLargestTankPlusThePlan) {
    StartPlan();
    store.fuelCapacity = 0;
    EXPECT_EQ(Inventory().FullFuelCapacity(), 6);
    store.fuelCapacity = 4;
    // The largest size of 14 limits what can be bought, not the plan's share, so the total may
    // reach 14 + 4 = 18.
    Inventory().fuelCapacity = 14;
    EXPECT_EQ(Inventory().FullFuelCapacity(), 18);
}

class FuelIntervalTest : public FuelTest, public testing::WithParamInterface<std::pair<int, std::int32_t>> {};

// The bought size picks the interval: the smallest tank, two more units and four more have their own.
TEST_P(FuelIntervalTest, TheBoughtTankSizePicksTheRefillInterval) {
    // Neither call below takes a size. Both go by the current player's tank, so it must be set
    // first.
    Inventory().fuelCapacity = static_cast<std::uint8_t>(GetParam().first);
    EXPECT_EQ(DefaultSettings::Instance().GetFuelInterval(), GetParam().second);
    EXPECT_EQ(PlayerInventoryData::GetNextFuelTime(), start + GetParam().second);
}

// The match is on the exact size: 8 and 10 have their own intervals, while 7, 12 and 14 use the
// one of the smallest tank. A bigger tank is therefore not always a faster one.
INSTANTIATE_TEST_SUITE_P(PlayerInventoryData, FuelIntervalTest,
                         testing::Values(std::pair{6, Lv1}, std::pair{7, Lv1}, std::pair{8, Lv2}, std::pair{10, Lv3},
                                         std::pair{12, Lv1}, std::pair{14, Lv1}),
                         [](const auto& info) { return "Tank" + std::to_string(info.param.first); });

} // namespace
} // namespace data_test
