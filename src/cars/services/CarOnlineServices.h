#pragma once

#include "data/services/ServiceSlot.h"

#include <string>

// What the catalogue cars ask of the online services.
class CarOnlineServices : public ServiceSlot<CarOnlineServices> {
public:
    virtual ~CarOnlineServices() = default;

    // Logs the "car_unlock" analytics event with the car's analytics name.
    virtual void LogCarUnlock(const std::string& analyticsName) { (void)analyticsName; }
};
