/*
 * Checks how long a subscription counts as premium and where its plan comes from. The first suite
 * moves the global clock around a fixed end time; the last test compares lookups with and without
 * an installed store.
 */
#include "data/records/SubData.h"
#include "data/services/StoreServices.h"
#include "foundation/time/UTCTime.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

namespace {

constexpr std::int64_t End = 1'900'000'000;

struct GraceCase {
    const char* name;
    const char* id;
    std::int64_t expiryTime;
    std::int64_t now;
    bool active;
};

class SubDataGraceTest : public testing::TestWithParam<GraceCase> {};

TEST_P(SubDataGraceTest, APlanRunsUntilTwoMinutesAfterItsEnd) {
    const GraceCase& c = GetParam();
    UTCTime::SetTime(c.now);
    // The third value is the same in each case, so the outcome depends on the id, the expiry time
    // and the clock.
    SubData record{c.id, c.expiryTime, End - 86400};
    EXPECT_EQ(record.WasPremium(), c.active);
}

INSTANTIATE_TEST_SUITE_P(SubData, SubDataGraceTest,
                         testing::Values(GraceCase{"Running", "plan.week", End, End - 5, true},
                                         GraceCase{"EndedAMinuteAgo", "plan.week", End, End + 100, true},
                                         GraceCase{"LastGraceSecond", "plan.week", End, End + 120, true},
                                         GraceCase{"GraceOver", "plan.week", End, End + 121, false},
                                         GraceCase{"NoPlanId", "", End, End - 5, false},
                                         GraceCase{"Refunded", "plan.week", 0, End - 5, false}),
                         [](const testing::TestParamInfo<GraceCase>& info) { return std::string(info.param.name); });

// Plan and store in one object, so the lookup can be checked by comparing addresses.
class OnePlan : public IPremiumPlan, public StoreServices {
public:
    std::int16_t FuelCapacity() const override { return 4; }
    const IPremiumPlan* GetSubscription(const std::string& id) override { return id == "plan.week" ? this : nullptr; }
};

TEST(SubData, ThePlanComesFromTheStoreCatalogue) {
    const SubData record{"plan.week", End, 0};
    // Asked before the store is installed, the record gives null and does not hold on to it: the
    // same record finds its plan afterwards.
    EXPECT_EQ(record.GetPlan(), nullptr);
    OnePlan store;
    const testing_support::ScopedService<StoreServices> installedStore(store);
    EXPECT_EQ(record.GetPlan(), &store);
    EXPECT_EQ(SubData{"plan.month"}.GetPlan(), nullptr);
}

} // namespace
