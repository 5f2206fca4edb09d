#pragma once

#include "foundation/services/InputSettings.h"

// The input layer's view of the player's options: the settings record of the player database, whose camera view
// the gamepad's camera key moves on. The game installs it at start-up.
class PlayerInputSettings : public InputSettings {
public:
    SteeringControl GetSteeringControl() override;
    std::uint8_t SteeringSens() override;
    std::uint8_t TiltSens() override;
    std::uint8_t WheelSens() override;
    bool AutoThrottle() override;
    GamepadButtonMap GetGamepadButtonMap() override;
    void ChangeCameraMode() override;

    // Makes the input layer read the player's options from now on.
    static void Install();
};
