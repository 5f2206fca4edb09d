#pragma once

#include "data/services/ServiceSlot.h"

// What the UI needs of the race HUD, declared here for it to provide. Without a HUD there is no race-start countdown
// to close.
class UiHudServices : public ServiceSlot<UiHudServices> {
public:
    virtual ~UiHudServices() = default;

    // Closes the race-start countdown popup when one is open (Counter.Close).
    virtual void CloseCounter() {}
};
