#include "modes/free/FreeRacePay.h"

#include <gtest/gtest.h>

#include <vector>

using Module::Core::FreeRacePay;

namespace {

TEST(FreeRacePayTest, TheCashFollowsTheBaseTheExperienceThePriceAndTheResult) {
    struct Row {
        int base;
        int xp;
        float factor;
        bool winner;
        int cash;
    };
    const std::vector<Row> rows{
        {1000, 0, 1.01f, true, 1010},      {1000, 0, 1.01f, false, 1000},  {1000, 5000, 1.25f, true, 1875},
        {1000, 5000, 1.25f, false, 1500},  {1200, 100, 1.25f, true, 1800}, {1000, 2000, 1.1f, true, 1430},
        {1600, 100000, 1.25f, true, 3000},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(FreeRacePay::Cash(row.base, row.xp, row.factor, row.winner), row.cash)
            << row.base << " base, " << row.xp << " xp, × " << row.factor << (row.winner ? " won" : " lost");
    }
}

TEST(FreeRacePayTest, ThePriceFactorStaysWithinItsBounds) {
    EXPECT_FLOAT_EQ(FreeRacePay::PriceFactor(9000.0f), 1.01f);
    EXPECT_FLOAT_EQ(FreeRacePay::PriceFactor(10100.0f), 1.01f);
    EXPECT_FLOAT_EQ(FreeRacePay::PriceFactor(11000.0f), 1.1f);
    EXPECT_FLOAT_EQ(FreeRacePay::PriceFactor(12500.0f), 1.25f);
    EXPECT_FLOAT_EQ(FreeRacePay::PriceFactor(30000.0f), 1.25f);
}

TEST(FreeRacePayTest, APremiumPlayersGoldDependsOnTheDraw) {
    struct Row {
        float draw;
        int gold;
    };
    for (const Row& row : std::vector<Row>{{0.0f, 0}, {0.6f, 0}, {0.65f, 2}, {0.7f, 2}, {0.71f, 1}, {1.0f, 1}}) {
        EXPECT_EQ(FreeRacePay::PremiumGold(row.draw), row.gold) << row.draw;
    }
}

} // namespace
