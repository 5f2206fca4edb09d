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
};

// The player at the devices and the on-screen controls.
class InputLayerControls : public ControlsSource {
public:
    CarControls Next() override;
};

} // namespace Module::Cars
