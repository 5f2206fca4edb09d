/*
 * Checks that the installed engine services give player data the engine's device id and model, and
 * that installing null leaves an empty id.
 */
#include "data/services/EngineDeviceServices.h"
#include "engine/device/Device.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineDeviceServicesTest, ThePlayerDataReadsTheEnginesDeviceFacts) {
    const auto previousId = engine::Device::OverrideUniqueIdentifier("device-under-test");
    EngineDeviceServices::Install();
    EXPECT_EQ(DeviceServices::Current().DeviceId(), "device-under-test");
    EXPECT_EQ(DeviceServices::Current().DeviceModel(), engine::Device::Model());
    DeviceServices::Install(nullptr);
    // The override is static and would otherwise reach later tests.
    engine::Device::OverrideUniqueIdentifier(previousId);
    EXPECT_EQ(DeviceServices::Current().DeviceId(), "");
}

} // namespace
