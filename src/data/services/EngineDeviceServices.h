#pragma once

#include "data/services/DeviceServices.h"

// The device facts from the engine's device services, installed by the app at start-up.
class EngineDeviceServices : public DeviceServices {
public:
    std::string DeviceModel() override;
    std::string DeviceId() override;
    int ScreenRefreshRate() override;

    // Installs the one instance for the rest of the run.
    static void Install();
};
