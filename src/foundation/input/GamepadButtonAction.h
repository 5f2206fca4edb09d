#pragma once

#include <cstdint>

// The car actions a gamepad control can be assigned to.
enum class GamepadButtonAction : std::int32_t {
    Steering = 0,
    Gas = 1,
    Brake = 2,
    Handbrake = 3,
    SwitchCamera = 4,
    Turbo = 5,
};
