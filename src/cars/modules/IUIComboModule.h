#pragma once

#include "cars/modules/IComboLabel.h"

namespace Module::Cars {

// A bonus module of the race (turbo, drift, high speed) whose running value the race HUD shows.
class IUIComboModule {
public:
    virtual ~IUIComboModule() = default;

    // Writes the running value into the label when it changed since the last call.
    virtual void ToString(IComboLabel& label) = 0;

    // The experience factor scaled by the track's experience percentage, when the track has one above 0.
    static float ScaleByTrackXp(float xpMultiplier);
};

} // namespace Module::Cars
