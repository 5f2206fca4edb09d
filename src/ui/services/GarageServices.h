#pragma once

#include "data/records/CarGroup.h"
#include "data/services/ServiceSlot.h"

// What the UI and the race core need of the garage and car service menus, declared here for them to provide. The
// do-nothing service stands for "no garage menus": none of them is open or opens.
class UiGarageServices : public ServiceSlot<UiGarageServices> {
public:
    virtual ~UiGarageServices() = default;

    // The fuel refill popup is open (FuelRefillMenu's instance exists).
    virtual bool FuelRefillOpen() { return false; }
    // Loads the car group's catalogue behind the loading cover, then shows the garage on that group
    // (GarageMenu.OpenInBackground).
    virtual void OpenGarageInBackground(Module::Cars::CarGroup group) { (void)group; }
};
