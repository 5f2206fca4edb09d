/*
 * Passes the player data's device questions straight to the engine on each call, keeping no copy,
 * once Install has put the single instance in the slot.
 */
#include "data/services/EngineDeviceServices.h"

#include "engine/device/Device.h"
#include "engine/platform/Screen.h"

std::string EngineDeviceServices::DeviceModel() {
    return engine::Device::Model();
}

std::string EngineDeviceServices::DeviceId() {
    return engine::Device::UniqueIdentifier();
}

int EngineDeviceServices::ScreenRefreshRate() {
    return engine::Screen::RefreshRate();
}

void EngineDeviceServices::Install() {
    static EngineDeviceServices services;
    DeviceServices::Install(&services);
}
