#include "data/PlayerDataTest.h"
#include "data/settings/DefaultSettings.h"

#include <gtest/gtest.h>

namespace data_test {
namespace {

class FuelIntervalTest : public PlayerDataTest, public testing::WithParamInterface<std::pair<int, std::int32_t>> {};

// The bought size picks the interval: the smallest tank, two more units and four more have their own.
TEST_P(FuelIntervalTest, TheBoughtTankSizePicksTheRefillInterval) {
    DefaultSettings& settings = DefaultSettings::Instance();
    settings.minFuelCapacity = 6;
    settings.fuelIntervalLv1 = 600;
    settings.fuelIntervalLv2 = 540;
    settings.fuelIntervalLv3 = 480;
    PlayerDB::Inventory().fuelCapacity = static_cast<std::uint8_t>(GetParam().first);
    EXPECT_EQ(settings.GetFuelInterval(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(PlayerInventoryData, FuelIntervalTest,
                         testing::Values(std::pair{6, 600}, std::pair{7, 600}, std::pair{8, 540}, std::pair{10, 480},
                                         std::pair{12, 600}, std::pair{14, 600}),
                         [](const auto& info) { return "Tank" + std::to_string(info.param.first); });

} // namespace
} // namespace data_test
