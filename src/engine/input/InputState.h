#pragma once

#include "engine/input/GamepadState.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Key.h"
#include "engine/input/Touch.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <array>
#include <bitset>
#include <vector>

namespace engine {

inline constexpr int MouseButtonCount = 3; // left, right, middle

// Everything the devices report for one frame. A back end fills it; Input works out from one frame to the next
// what went down and up. Positions are in pixels from the bottom-left corner of the screen.
struct InputState {
    std::bitset<KeyCount> keys;
    std::array<bool, MouseButtonCount> mouseButtons{};
    Vector2 mousePosition;
    // How far the wheel turned this frame, in notches (forward positive).
    float scrollWheel = 0.0f;

    // Without a touch screen, touches are ignored and the left mouse button acts as finger 0.
    bool touchSupported = false;
    std::vector<Touch> touches;

    // Whether the device has an accelerometer: without one, `acceleration` stays as it lies flat.
    bool accelerometerSupported = false;
    // In g, in the device's frame.
    Vector3 acceleration;
    GyroscopeReading gyro;

    std::vector<GamepadState> gamepads;
};

} // namespace engine
