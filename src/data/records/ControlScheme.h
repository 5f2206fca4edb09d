#pragma once

#include <cstdint>

// How the player steers and accelerates: on-screen buttons, tilt, the wheel or a gamepad, with the throttle
// automatic or by hand.
enum class ControlScheme : std::uint8_t {
    ButtonsAuto = 0,
    Gamepad = 1,
    ButtonsManual = 2,
    TiltManual = 3,
    TiltAuto = 4,
    WheelAuto = 5,
    WheelManual = 6,
};
