/*
 * Decides which strings count as gamepad axes, gamepad buttons or keyboard and mouse axes. Both
 * gamepad lists are built once from fixed names plus a numbered range, and the gamepad checks
 * search those same lists, so list and check cannot disagree. Matching is exact, case included.
 */
#include "engine/input/InputNames.h"

#include <algorithm>

namespace engine {

namespace {

// Both ends are included: "Axis" with 9 and 28 appends twenty names, "Axis9" to "Axis28".
std::vector<std::string> WithGeneric(std::vector<std::string> names, const char* prefix, int first, int last) {
    for (int number = first; number <= last; ++number) {
        names.push_back(prefix + std::to_string(number));
    }
    return names;
}

bool Contains(const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
}

} // namespace

const std::vector<std::string>& InputNames::GamepadAxes() {
    // Built on the first call and kept from then on, so callers may hold the returned reference.
    static const std::vector<std::string> names =
        WithGeneric({"Left_Stick_Horizontal", "Left_Stick_Vertical", "Right_Stick_Horizontal", "Right_Stick_Vertical",
                     "Dpad_Horizontal", "Dpad_Vertical", "Left_Trigger", "Right_Trigger"},
                    "Axis", FirstGenericAxis, LastGenericAxis);
    return names;
}

const std::vector<std::string>& InputNames::GamepadButtons() {
    static const std::vector<std::string> names =
        WithGeneric({"A", "B", "X", "Y", "Back", "Left_Stick_Push", "Right_Stick_Push", "Right_Bumper", "Left_Bumper",
                     "Left_Trigger_Button", "Right_Trigger_Button"},
                    "Button", FirstGenericButton, LastGenericButton);
    return names;
}

bool InputNames::IsGamepadAxis(std::string_view name) {
    return Contains(GamepadAxes(), name);
}

bool InputNames::IsGamepadButton(std::string_view name) {
    return Contains(GamepadButtons(), name);
}

bool InputNames::IsKeyboardAxis(std::string_view name) {
    return name == Horizontal || name == Vertical || name == MouseScrollWheel;
}

} // namespace engine
