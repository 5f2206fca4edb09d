#pragma once

#include <cstdint>

// What steers the player's car; saved as a byte in the player's settings.
enum class SteeringControl : std::uint8_t { Buttons = 0, Tilt = 1, Wheel = 2, Gamepad = 3 };
