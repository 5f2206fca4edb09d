#pragma once

#include "cars/modules/ControlsSource.h"
#include "tools/DriveScript.h"

namespace Module::Cars {

// A car's controls taken from a drive script at the game time since the drive began, as a player at the buttons
// would give them: a pedal counts as pressed from the input threshold on.
class ScriptControls : public ControlsSource {
public:
    explicit ScriptControls(DriveScript script, double startTime = 0.0)
        : script(std::move(script)), startTime(startTime) {}

    CarControls Next() override;

private:
    DriveScript script;
    double startTime;
};

} // namespace Module::Cars
