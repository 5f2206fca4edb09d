#pragma once

#include "foundation/input/GamepadButtonAction.h"
#include "foundation/input/GamepadButtonMap.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

// The gamepad controls the game understands, by the names of the engine's input axes and buttons, and how the car
// actions read them.
class JoystickInputs {
public:
    using GamepadButtonAction = ::GamepadButtonAction;

    static constexpr std::string_view DpadHorizontal = "Dpad_Horizontal";
    // An axis reads as pressed beyond this much travel.
    static constexpr float AxisPressThreshold = 0.2f;

    // Control names with the names shown to the player.
    static constexpr std::array<std::pair<std::string_view, std::string_view>, 19> ButtonNames = {{
        {"Left_Stick_Horizontal", "LA"},
        {"Left_Stick_Vertical", "LA"},
        {"Right_Stick_Horizontal", "RA"},
        {"Right_Stick_Vertical", "RA"},
        {"Left_Trigger", "L2"},
        {"Left_Trigger_Button", "L2"},
        {"Right_Trigger", "R2"},
        {"Right_Trigger_Button", "R2"},
        {"Left_Bumper", "L1"},
        {"Right_Bumper", "R1"},
        {"Left_Stick_Push", "LA Push"},
        {"Right_Stick_Push", "RA Push"},
        {"Dpad_Horizontal", "D-Pad"},
        {"Dpad_Vertical", "D-Pad"},
        {"A", "A"},
        {"B", "B"},
        {"X", "X"},
        {"Y", "Y"},
        {"Back", "Back Button"},
    }};
    static constexpr std::array<std::string_view, 11> Buttons = {"A",
                                                                 "B",
                                                                 "X",
                                                                 "Y",
                                                                 "Back",
                                                                 "Left_Stick_Push",
                                                                 "Right_Stick_Push",
                                                                 "Right_Bumper",
                                                                 "Left_Bumper",
                                                                 "Left_Trigger_Button",
                                                                 "Right_Trigger_Button"};
    static constexpr std::array<std::string_view, 8> Axises = {
        "Left_Stick_Horizontal", "Left_Stick_Vertical", "Right_Stick_Horizontal", "Right_Stick_Vertical",
        "Dpad_Horizontal",       "Dpad_Vertical",       "Left_Trigger",           "Right_Trigger"};
    // Generic joystick buttons and axes the mapping screen leaves out when it scans for a pressed control.
    static constexpr std::array<std::uint8_t, 1> specialButtons = {11};
    static constexpr std::array<std::uint8_t, 3> specialAxises = {12, 13, 14};

    static inline const GamepadButtonMap defaultMap = {
        .turbo = {"Right_Bumper", 1.0f},
        .steering = {"Left_Stick_Horizontal", 0.0f},
        .brake = {"Left_Trigger", 1.0f},
        .handbrake = {"A", 1.0f},
        .switchCamera = {"Y", 1.0f},
        .gas = {"Right_Trigger", 1.0f},
    };

    // The name shown for a control: its display name when it has one, else the input itself.
    static std::string GetName(std::string_view input);

    // A button: went down this frame. An axis: held beyond the threshold, in every frame it is held.
    static bool GetButtonDown(std::string_view input);
    // An axis: its value. A button: 1 while held.
    static float GetAxis(std::string_view input);
    // A button: held. An axis: the direction-filtered reading beyond the threshold.
    static bool GetButton(const GamepadButtonMap::Map& input);
    // An axis: its value when it lies in the entry's half (a direction of 0 reads nothing). A button: 1 while held.
    static float GetAxis(const GamepadButtonMap::Map& input);

private:
    static bool IsButton(std::string_view input);
    static bool IsAxis(std::string_view input);
};
