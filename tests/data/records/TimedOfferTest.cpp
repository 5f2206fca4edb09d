/*
 * Checks when a timed offer counts as ended or long ended, how extra time and a new showing move
 * its end, and when a premium plan started now runs out. The records measure themselves against
 * the shared UTCTime clock, so each test sets that clock before it asks anything, and the expected
 * values are seconds relative to it.
 */
#include "data/records/TimedOffer.h"
#include "data/records/IPremiumPlan.h"
#include "foundation/time/UTCTime.h"

#include <gtest/gtest.h>

#include <string>

namespace {

constexpr std::int64_t End = 1'900'000'000;

struct ExpiryCase {
    const char* name;
    // Seconds from the offer's end to the clock, negative while it still runs. The time left is
    // its exact negation, so it goes below zero after the end instead of stopping there.
    std::int64_t sinceEnd;
    bool expired;
    bool veryExpired;
};

class TimedOfferExpiryTest : public testing::TestWithParam<ExpiryCase> {};

// Both limits are inclusive: at 0 s past the end the offer is expired, and at 7200 s, but not yet
// at 7199 s, it is very expired.
TEST_P(TimedOfferExpiryTest, AnOfferEndsAtItsTimeAndIsLongGoneTwoHoursLater) {
    const ExpiryCase& c = GetParam();
    UTCTime::SetTime(End + c.sinceEnd);
    const TimedOffer offer{"gold", 0, End, true};
    EXPECT_EQ(offer.IsExpired(), c.expired);
    EXPECT_EQ(offer.IsVeryExpired(), c.veryExpired);
    EXPECT_EQ(offer.GetTimeLeft(), -c.sinceEnd);
}

INSTANTIATE_TEST_SUITE_P(TimedOffer, TimedOfferExpiryTest,
                         testing::Values(ExpiryCase{"Running", -1, false, false},
                                         ExpiryCase{"JustEnded", 0, true, false},
                                         ExpiryCase{"TwoHoursLessASecond", 7199, true, false},
                                         ExpiryCase{"TwoHours", 7200, true, true}),
                         [](const testing::TestParamInfo<ExpiryCase>& info) { return std::string(info.param.name); });

TEST(TimedOffer, ExtraTimeOnlyEverLengthensAnOffer) {
    UTCTime::SetTime(End - 100);
    TimedOffer offer{"gold", 0, End, false};
    // Extra time counts from now: 50 s from End - 100 is End - 50, earlier than the present end,
    // so nothing changes, while 200 s reaches End + 100.
    offer.AddExtraTime(50);
    EXPECT_EQ(offer.expires, End);
    offer.AddExtraTime(200);
    EXPECT_EQ(offer.expires, End + 100);
    // An ended offer runs again from now.
    UTCTime::SetTime(End + 5000);
    // Counted from the old end this would give End + 160, which is already past.
    offer.AddExtraTime(60);
    EXPECT_EQ(offer.expires, End + 5060);
    EXPECT_FALSE(offer.IsExpired());
}

TEST(TimedOffer, AnOfferShownAgainIsHighlightedAndGetsItsExtraTimeOnlyWhenAsked) {
    UTCTime::SetTime(End + 10);
    TimedOffer offer{"gold", 0, End, false};
    // Zero must not be passed on as extra time from now, which would move the end to End + 10.
    offer.PrepareOfferToShow(0);
    EXPECT_TRUE(offer.highlight);
    EXPECT_EQ(offer.expires, End);
    offer.Highlighted();
    offer.PrepareOfferToShow(300);
    EXPECT_TRUE(offer.highlight);
    EXPECT_EQ(offer.expires, End + 310);
}

// Supplies just the period, so the inherited GetValidity can be checked without a real plan.
class PlanOf : public IPremiumPlan {
public:
    explicit PlanOf(Period period) : period(period) {}
    std::int16_t FuelCapacity() const override { return 0; }
    Period Validity() const override { return period; }

    Period period;
};

struct ValidityCase {
    const char* name;
    IPremiumPlan::Period period;
    std::int64_t now;
    std::int64_t end;
};

class PlanValidityTest : public testing::TestWithParam<ValidityCase> {};

// A month is a UTC calendar month at the same time of day; a day the next month lacks becomes its last day.
TEST_P(PlanValidityTest, APlanRunsOnePeriodFromNow) {
    const ValidityCase& c = GetParam();
    UTCTime::SetTime(c.now);
    EXPECT_EQ(PlanOf(c.period).GetValidity(), c.end);
}

// No fixed month length passes: the four month cases span 31, 28, 29 and 31 days.
INSTANTIATE_TEST_SUITE_P(
    IPremiumPlan, PlanValidityTest,
    testing::Values(ValidityCase{"Day", IPremiumPlan::Period::Day, 1800009000, 1800009000 + 86400},
                    ValidityCase{"Week", IPremiumPlan::Period::Week, 1800009000, 1800009000 + 7 * 86400},
                    // 2027-01-15 10:30 to 2027-02-15 10:30.
                    ValidityCase{"Month", IPremiumPlan::Period::Month, 1800009000, 1802687400},
                    // 2027-01-31 23:00 to 2027-02-28 23:00.
                    ValidityCase{"MonthFromTheThirtyFirst", IPremiumPlan::Period::Month, 1801436400, 1803855600},
                    // 2028-01-31 06:00 to 2028-02-29 06:00.
                    ValidityCase{"MonthIntoALeapFebruary", IPremiumPlan::Period::Month, 1832911200, 1835416800},
                    // 2027-12-10 to 2028-01-10.
                    ValidityCase{"MonthOverTheNewYear", IPremiumPlan::Period::Month, 1828396800, 1831075200}),
    [](const testing::TestParamInfo<ValidityCase>& info) { return std::string(info.param.name); });

} // namespace
