#include "data/services/EngineDeviceServices.h"

#include "engine/device/Device.h"

std::string EngineDeviceServices::DeviceModel() {
    return engine::Device::Model();
}

std::string EngineDeviceServices::DeviceId() {
    return engine::Device::UniqueIdentifier();
}

void EngineDeviceServices::Install() {
    static EngineDeviceServices services;
    DeviceServices::Install(&services);
}
