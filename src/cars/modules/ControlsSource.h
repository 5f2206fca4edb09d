#pragma once

#include "foundation/input/CarControls.h"

namespace Module::Cars {

// Where the controls of a car driven by its player come from, once per frame: the input layer in a race, a script
// or a recording in the tools, the tests and replays.
class ControlsSource {
public:
    virtual ~ControlsSource() = default;
    // This frame's controls.
    virtual CarControls Next() = 0;
    // Whether the gas is held for a manual-rev start, given this frame's controls.
    virtual bool RevGasHeld(const CarControls& sampled) const { return sampled.gasPressed && !sampled.brakePressed; }
};

// The player at the devices and the on-screen controls.
class InputLayerControls : public ControlsSource {
public:
    CarControls Next() override;
    // The throttle as pressed, even with the automatic throttle on.
    bool RevGasHeld(const CarControls& sampled) const override;
};

} // namespace Module::Cars
