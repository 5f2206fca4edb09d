#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

// The names Input::GetAxis and Input::GetButton answer to. The keyboard and mouse give "Horizontal", "Vertical" and
// "Mouse ScrollWheel"; a gamepad gives its named sticks, triggers and buttons plus the generic inputs
// "Axis9".."Axis28" and "Button8".."Button19" that a mapping screen can scan.
class InputNames {
public:
    static constexpr std::string_view Horizontal = "Horizontal";
    static constexpr std::string_view Vertical = "Vertical";
    static constexpr std::string_view MouseScrollWheel = "Mouse ScrollWheel";

    static constexpr int FirstGenericAxis = 9;
    static constexpr int LastGenericAxis = 28;
    static constexpr int FirstGenericButton = 8;
    static constexpr int LastGenericButton = 19;

    // The named gamepad axes, then "Axis9".."Axis28".
    static const std::vector<std::string>& GamepadAxes();
    // The named gamepad buttons, then "Button8".."Button19".
    static const std::vector<std::string>& GamepadButtons();

    static bool IsGamepadAxis(std::string_view name);
    static bool IsGamepadButton(std::string_view name);
    static bool IsKeyboardAxis(std::string_view name);
};

} // namespace engine
