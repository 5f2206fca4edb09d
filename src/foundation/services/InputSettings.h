#pragma once

#include "foundation/input/GamepadButtonMap.h"
#include "foundation/input/SteeringControl.h"

#include <cstdint>

// What the input layer reads of the player's options and asks of the player database. The player data installs
// its implementation at start-up (tests install fakes); until then the input layer steers by buttons at the lowest
// sensitivities, without automatic throttle, on the default gamepad map.
class InputSettings {
public:
    virtual ~InputSettings() = default;

    virtual SteeringControl GetSteeringControl() { return SteeringControl::Buttons; }
    virtual std::uint8_t SteeringSens() { return 0; }
    virtual std::uint8_t TiltSens() { return 0; }
    virtual std::uint8_t WheelSens() { return 0; }
    virtual bool AutoThrottle() { return false; }
    // A complete map: the player's, or the default one in its place.
    virtual GamepadButtonMap GetGamepadButtonMap();
    // Moves the race camera to its next view.
    virtual void ChangeCameraMode() {}

    // The installed implementation, or the one above.
    static InputSettings& Current();
    // Installs an implementation the caller keeps alive (null restores the one above); returns the previous.
    static InputSettings* Install(InputSettings* settings);
    // The player data has installed its implementation.
    static bool IsInstalled();
};
