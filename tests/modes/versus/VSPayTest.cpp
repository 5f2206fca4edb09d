/*
 * Checks the versus payout arithmetic by calling VSPay's static functions with literal inputs and
 * expected amounts, so the tests need neither engine nor assets. Cash derived from experience is
 * tested first, because amounts like it are the second argument of the repeat and win
 * calculations. The remaining tests fix how credits are capped and gold is scaled. The expected
 * numbers carry the rounding and the limits, so a change of either shows up here.
 */
#include "modes/versus/VSPay.h"

#include <gtest/gtest.h>

#include <vector>

using Module::Core::VSPay;

namespace {

// The raw share is 0.15 of the experience, held between half and four fifths of max: 1000 xp gives
// 150 and is raised to 750, 9000 gives 1350 and is cut to 1200. Zero experience stays at 0 and is
// not raised to the lower bound.
TEST(VSPayTest, ExperienceCashIsAShareOfTheExperienceWithinTheSeriesScale) {
    struct Row {
        int xp;
        int max;
        int cash;
    };
    for (const Row& row : std::vector<Row>{{1000, 1500, 750},
                                           {9000, 1500, 1200},
                                           {0, 1500, 0},
                                           {4000, 1500, 750},
                                           // 0.15 in single precision lies above 0.15: 900.00006 rounds up.
                                           {6000, 1500, 901}}) {
        EXPECT_EQ(VSPay::ExperienceCash(row.xp, row.max), row.cash) << row.xp << " xp, max " << row.max;
    }
}

// 0.7 × 1500 + 750 = 1800; without experience cash, 0.7 × 2000 = 1400.
TEST(VSPayTest, ARepeatRacePaysSevenTenthsOfTheScaleAndTheExperienceCash) {
    EXPECT_EQ(VSPay::RepeatCash(1500, 750), 1800);
    EXPECT_EQ(VSPay::RepeatCash(2000, 0), 1400);
}

// Both amounts of the currency are capped, so 3 and 4 with one remaining become 1 and 1. A
// negative remainder counts as zero and never yields a negative payment.
TEST(VSPayTest, CreditsAreCappedByWhatTheCarCanStillTake) {
    struct Row {
        Currency credits;
        int remaining;
        Currency paid;
    };
    const std::vector<Row> rows{
        {Currency(FundType::Credits, 3), 1, Currency(FundType::Credits, 1)},
        {Currency(FundType::Credits, 3, 4), 1, Currency(FundType::Credits, 1, 1)},
        {Currency(FundType::Credits, 3), -2, Currency(FundType::Credits, 0)},
        {Currency(FundType::Credits, 2), 5, Currency(FundType::Credits, 2)},
        {Currency(FundType::Credits, 0), 0, Currency(FundType::Credits, 0)},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(VSPay::CapCredits(row.credits, row.remaining), row.paid)
            << row.credits.value << " with " << row.remaining << " remaining";
    }
}

// Fractions are dropped: 5 × 1.5 = 7.5 pays 7. Currencies other than gold pass through unscaled,
// as the cash row shows.
TEST(VSPayTest, GoldGrowsOnlyByAFactorAboveOne) {
    EXPECT_EQ(VSPay::ScaleGold(Currency(FundType::Gold, 4, 5), 1.0f), Currency(FundType::Gold, 4, 5));
    EXPECT_EQ(VSPay::ScaleGold(Currency(FundType::Gold, 4, 5), 1.5f), Currency(FundType::Gold, 6, 7));
    EXPECT_EQ(VSPay::ScaleGold(Currency(FundType::Cash, 4), 2.0f), Currency(FundType::Cash, 4));
    EXPECT_EQ(VSPay::ScaleGold(Currency(FundType::Gold, 0), 2.0f), Currency(FundType::Gold, 0));
}

// The factor applies to the sum: (1500 + 750) × 1.5 = 3375. (1500 + 1200) × 2 = 5400 is cut to
// three scales, 4500. A factor below one counts as one, so 3000 + 2400 at 0.5 still pays 5400.
TEST(VSPayTest, AWinPaysTheScaleAndTheExperienceCashWithinOneToThreeScales) {
    struct Row {
        int max;
        int xpCash;
        float percent;
        int cash;
    };
    for (const Row& row : std::vector<Row>{{1500, 750, 1.0f, 2250},
                                           {1500, 750, 1.5f, 3375},
                                           {1500, 1200, 2.0f, 4500},
                                           {1500, 0, 1.0f, 1500},
                                           {3000, 2400, 0.5f, 5400}}) {
        EXPECT_EQ(VSPay::WinCash(row.max, row.xpCash, row.percent), row.cash)
            << row.max << " + " << row.xpCash << " × " << row.percent;
    }
}

} // namespace
