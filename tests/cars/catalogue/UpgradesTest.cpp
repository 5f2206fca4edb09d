/*
 * Checks the arithmetic of car upgrades on small tables built in code, and then the authored
 * settings. A stage is the number of upgrades bought so far, handed out one row at a time round
 * the table; row levels, the next row, the car level and the performance and turbo counts all
 * follow from that single number. Further tests cover how a spec grows with the stage, which
 * values answer when a table, profile or price row is absent, and how liveries are numbered. The
 * last test alone runs on the engine fixture and reads the shared CarSettings instance.
 */
#include "cars/catalogue/Upgrades.h"
#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarOptimizationData.h"
#include "cars/catalogue/CarSettings.h"
#include "cars/catalogue/CarSpecs.h"
#include "engine/core/Json.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace {

using Module::Cars::Car;
using Module::Cars::CarGroup;
using Module::Cars::CarOptimizationData;
using Module::Cars::CarSettings;
using Module::Cars::CarSpecPriceParam;
using Module::Cars::CarSpecs;
using Module::Cars::SpecRange;
using Module::Cars::Upgrade;
using Module::Cars::Upgrades;

// Six rows: performance, turbo, performance, turbo, performance, performance.
Upgrades SixRows() {
    // Turbo is set to the opposite of performance, so a row counts towards exactly one of the two
    // totals: four performance rows and two turbo rows.
    Upgrades table;
    for (bool performance : {true, false, true, false, true, true}) {
        table.upgrades.push_back(Upgrade{performance, !performance, 1.0f});
    }
    return table;
}

// One expectation: with the given number of upgrades bought, the row stands at the given level.
struct StageCase {
    int stage;
    int row;
    int level;
};

TEST(UpgradesTest, RowsReachEachLevelOnePassOfTheTableApart) {
    const Upgrades table = SixRows();
    // Stage 6 has bought rows 0 to 5 once, so row 5 is at level 1. Stage 7 buys row 0 a second
    // time and takes it to level 2, while row 5 waits until stage 12 for its own second level.
    for (const StageCase& c : {StageCase{0, 0, 0}, StageCase{0, 5, 0}, StageCase{1, 0, 1}, StageCase{5, 5, 0},
                               StageCase{6, 5, 1}, StageCase{7, 0, 2}, StageCase{11, 5, 1}, StageCase{12, 5, 2},
                               StageCase{13, 0, 3}, StageCase{18, 0, 3}, StageCase{18, 5, 3}}) {
        EXPECT_EQ(table.GetSpecLevel(c.row, c.stage), c.level) << "row " << c.row << " at stage " << c.stage;
        // Progress is the share of the three levels a row can reach, so level 3 gives 1.
        EXPECT_FLOAT_EQ(table.GetProgress(c.row, c.stage), static_cast<float>(c.level) / 3.0f);
    }
}

TEST(UpgradesTest, NextRowWalksRoundRobinAndCarLevelIsStagePerPass) {
    const Upgrades table = SixRows();
    struct Case {
        int stage;
        int nextRow;
        int carLevel;
    };
    // With six rows the next row is the remainder of stage / 6 and the car level is the quotient:
    // stage 17 gives row 5 and level 2. Stage 18 has bought everything, yet the row still wraps to
    // 0 and the level reads 3.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{5, 5, 0}, Case{6, 0, 1}, Case{7, 1, 1}, Case{11, 5, 1},
                          Case{12, 0, 2}, Case{17, 5, 2}, Case{18, 0, 3}}) {
        // Starts at a value no row has, so a call that leaves it unwritten fails the check.
        int row = -1;
        const Upgrade next = table.GetNextUpdate(c.stage, row);
        EXPECT_EQ(row, c.nextRow) << "stage " << c.stage;
        EXPECT_EQ(next.performance, table.upgrades[c.nextRow].performance);
        EXPECT_EQ(table.GetCarLevel(c.stage), c.carLevel) << "stage " << c.stage;
    }
}

TEST(UpgradesTest, CountsPerformanceAndTurboRowsBoughtSoFar) {
    const Upgrades table = SixRows();
    // Three levels for each of six rows make 18; the four performance rows account for 12 of them
    // and the two turbo rows for 6.
    EXPECT_EQ(table.GetTotalUpgradesNum(), 18);
    EXPECT_EQ(table.GetPerformanceUpgradesNum(), 12);
    EXPECT_EQ(table.GetTurboUpgradesNum(), 6);
    struct Case {
        int stage;
        int performance;
        int turbo;
    };
    // Stage 8 is one full pass, worth 4 performance and 2 turbo, plus rows 0 and 1 again, which
    // add one of each: 5 and 3.
    for (const Case& c : {Case{0, 0, 0}, Case{1, 1, 0}, Case{6, 4, 2}, Case{8, 5, 3}, Case{18, 12, 6}}) {
        int performance = -1;
        int turbo = -1;
        table.CalculateUpgradedSpecs(c.stage, performance, turbo);
        EXPECT_EQ(performance, c.performance) << "stage " << c.stage;
        EXPECT_EQ(turbo, c.turbo) << "stage " << c.stage;
    }
}

TEST(UpgradesTest, EmptyRowsOutOfRangeAndNoTableAnswerZero) {
    const Upgrades table = SixRows();
    // Rows 0 and 5 are both performance rows, so index 6 would answer true here if it were wrapped
    // or clamped into the table.
    EXPECT_FALSE(table.GetUpgradeByIndex(6).performance);
    EXPECT_FALSE(table.GetUpgradeByIndex(-1).turbo);

    // Fresh settings hold no table, so stage 7 has zero rows to be spread over; the queries must
    // answer zero instead of dividing by that count.
    CarSettings settings;
    EXPECT_EQ(settings.GetUpgradesSpecsNum(), 0);
    EXPECT_EQ(settings.GetTotalUpgradesNum(CarGroup::RX), 0);
    EXPECT_EQ(settings.GetPerformanceUpgradesNum(CarGroup::RX), 0);
    EXPECT_EQ(settings.GetTurboUpgradesNum(CarGroup::RX), 0);
    EXPECT_EQ(settings.GetTotalUpgrades(), 0);
    EXPECT_EQ(settings.GetSpecLevel(0, 7, CarGroup::RX), 0);
    EXPECT_EQ(settings.GetCarLevel(7), 0);
    int performance = -1;
    int turbo = -1;
    settings.CalculateUpgradedSpecs(7, CarGroup::RX, performance, turbo);
    // A call that wrote neither count would leave a sum of -2.
    EXPECT_EQ(performance + turbo, 0);
    int row = -1;
    const Upgrade next = settings.GetNextUpgrade(7, row);
    // The row is written even though there is no table, so a caller gets 0 and not its own
    // starting value.
    EXPECT_EQ(row, 0);
    EXPECT_FALSE(next.performance || next.turbo);
}

TEST(UpgradesTest, SpecValueRoundsHalfToEvenAndStopsAtTheTop) {
    struct Case {
        SpecRange range;
        int stage;
        int total;
        int value;
    };
    // The value is min + (max - min) * stage / total. Stage 1 of 8 on 0 to 100 is 12.5 and rounds
    // to the even 12; stage 3 is 37.5 and rounds to the even 38. Stage 14 of 12 stays at the
    // maximum, and a total of 0 answers the maximum too, which avoids a division by zero.
    for (const Case& c : {Case{{1000, 3000}, 9, 18, 2000}, Case{{40, 100}, 1, 12, 45}, Case{{0, 100}, 1, 8, 12},
                          Case{{0, 100}, 3, 8, 38}, Case{{0, 100}, 0, 8, 0}, Case{{40, 100}, 12, 12, 100},
                          Case{{40, 100}, 14, 12, 100}, Case{{40, 100}, 3, 0, 100}}) {
        EXPECT_EQ(Car::CalculateSpec(c.range, c.stage, c.total), c.value)
            << "[" << c.range.min << ", " << c.range.max << "] stage " << c.stage << " of " << c.total;
    }
    // The gain of one stage: a range of 2000 spread over 18 stages, about 111.1.
    EXPECT_FLOAT_EQ(Car::GetSpecK({1000, 3000}, 18), 2000.0f / 18.0f);
}

TEST(UpgradesTest, EngineParametersOfALevelComeFromTheProfileOrDefaults) {
    CarSpecs specs;
    EXPECT_EQ(specs.GetUpgradeSpecs(0).motorTorque, 70);
    EXPECT_EQ(specs.GetUpgradeSpecs(0).minRPM, 1700);

    specs.speedProfile.emplace();
    // The new rows get just their torque here, at levels 0, 1 and 2.
    for (int torque : {100, 110, 120}) {
        specs.speedProfile->upgrades.emplace_back().motorTorque = torque;
    }
    EXPECT_EQ(specs.GetUpgradeSpecs(2).motorTorque, 120);
    // Level 3 lies one past the profile's last row. The defaults it gets differ from those of
    // specs without a profile: torque 90 and minimum 1500 RPM, against 70 and 1700 above.
    const Module::Cars::UpgradeSpecs beyond = specs.GetUpgradeSpecs(3);
    EXPECT_EQ(beyond.motorTorque, 90);
    EXPECT_EQ(beyond.minRPM, 1500);
    EXPECT_EQ(beyond.maxRPM, 7500);
    EXPECT_FLOAT_EQ(beyond.gearRatio, 3.6f);
    EXPECT_FLOAT_EQ(beyond.topSpeedKMH, 100.0f);
    // Asking beyond the end must not append a row to the profile.
    EXPECT_EQ(specs.speedProfile->upgrades.size(), 3u);
    EXPECT_EQ(specs.GetRepairSkipGold(2), 10);
}

TEST(UpgradesTest, PriceRowsFallBackToTheLastRow) {
    std::vector<CarSpecPriceParam> rows(3);
    for (int level = 0; level < 3; ++level) {
        rows[level].price = 1000 * (level + 1);
    }
    // Level 1 has its own row, priced 2000. Level 3 is past the end and takes the last row's 3000,
    // while an empty list has no last row to fall back on and gives null, so callers have to check
    // the pointer.
    EXPECT_EQ(CarSpecs::RowForLevel(rows, 1)->price, 2000);
    EXPECT_EQ(CarSpecs::RowForLevel(rows, 3)->price, 3000);
    EXPECT_EQ(CarSpecs::RowForLevel({}, 0), nullptr);
}

TEST(UpgradesTest, LowQualityLiveriesAreNumberedFromOne) {
    CarOptimizationData data;
    data.liveries = {"first", "second"};
    // Number n reads entry n - 1, so 0 has no entry and neither does 3 in a list of two; both
    // answer null.
    EXPECT_EQ(data.GetLivery(0), nullptr);
    EXPECT_EQ(*data.GetLivery(1), "first");
    EXPECT_EQ(*data.GetLivery(2), "second");
    EXPECT_EQ(data.GetLivery(3), nullptr);
}

class CarSettingsContentTest : public testing_support::EngineTest {};

TEST_F(CarSettingsContentTest, AuthoredTableHasSixRowsAndATurboLevelPerCarLevel) {
    const CarSettings& settings = CarSettings::Instance();
    // Without a table the counts would read zero, as the test of empty settings shows, so the test
    // stops here with the real reason.
    ASSERT_TRUE(settings.upgrades.has_value());
    EXPECT_EQ(settings.GetUpgradesSpecsNum(), Upgrades::SPEC_NUM);
    EXPECT_EQ(settings.GetTotalUpgradesNum(CarGroup::CLASSIC), Upgrades::MAX_LEVEL_SPEC_NUM);
    EXPECT_GT(settings.GetPerformanceUpgradesNum(CarGroup::CLASSIC), 0);
    EXPECT_GT(settings.GetTurboUpgradesNum(CarGroup::CLASSIC), 0);
    const engine::Json& levels = settings.turboModule["levels"];
    ASSERT_TRUE(levels.is_array());
    // Levels run from 0 to MAX_LEVEL inclusive, hence one entry more than MAX_LEVEL.
    EXPECT_EQ(levels.size(), static_cast<std::size_t>(Upgrades::MAX_LEVEL + 1));
    EXPECT_TRUE(settings.turboModule["tutorialLevel"].is_object());
}

} // namespace
