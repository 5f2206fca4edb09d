#pragma once

#include "data/services/ServiceSlot.h"

#include <string>

// The device facts the player data records: which device the profile ran on, and the display's refresh rate.
class DeviceServices : public ServiceSlot<DeviceServices> {
public:
    virtual ~DeviceServices() = default;

    virtual std::string DeviceModel() { return "desktop"; }
    // The device's unique identifier; empty when it has none.
    virtual std::string DeviceId() { return {}; }
    // Frames per second of the display.
    virtual int ScreenRefreshRate() { return 60; }
};
