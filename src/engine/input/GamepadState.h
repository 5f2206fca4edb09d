#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

namespace engine {

// One connected gamepad in one frame, by the input names of InputNames ("Left_Stick_Horizontal", "A", "Axis9",
// "Button8", ...). The back end maps its physical controls to those names.
struct GamepadState {
    // The back end's id for the pad, stable while it stays connected.
    int id = 0;
    std::string name;
    // Axis values in [-1, 1]; a missing axis reads 0.
    std::map<std::string, float, std::less<>> axes;
    // The buttons held.
    std::set<std::string, std::less<>> buttons;
};

} // namespace engine
