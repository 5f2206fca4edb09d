/*
 * Reads a gamepad control by name, whichever kind it is: the name is looked up in the button list
 * and the axis list, then asked of engine::Input as that kind. Buttons answer axis questions with
 * 0 or 1 and axes answer button questions through the press threshold, so either kind can be bound
 * to an action. A name in neither list reads as released or 0 and is not passed to the engine.
 */
#include "foundation/input/JoystickInputs.h"

#include "engine/input/Input.h"
#include "engine/math/MathFunctions.h"

#include <algorithm>

namespace {

template <typename Names> bool Lists(const Names& names, std::string_view input) {
    return std::find(names.begin(), names.end(), input) != names.end();
}

// Either direction counts; a reading of exactly 0.2 is not beyond.
bool Beyond(float value) {
    return engine::math::Abs(value) > JoystickInputs::AxisPressThreshold;
}

float Held(std::string_view button) {
    return engine::Input::GetButton(button) ? 1.0f : 0.0f;
}

} // namespace

std::string JoystickInputs::GetName(std::string_view input) {
    auto it =
        std::find_if(ButtonNames.begin(), ButtonNames.end(), [&](const auto& entry) { return entry.first == input; });
    return std::string(it != ButtonNames.end() ? it->second : input);
}

bool JoystickInputs::GetButtonDown(std::string_view input) {
    if (IsButton(input)) {
        return engine::Input::GetButtonDown(input);
    }
    return IsAxis(input) && Beyond(engine::Input::GetAxis(input));
}

float JoystickInputs::GetAxis(std::string_view input) {
    if (IsAxis(input)) {
        return engine::Input::GetAxis(input);
    }
    return IsButton(input) ? Held(input) : 0.0f;
}

bool JoystickInputs::GetButton(const GamepadButtonMap::Map& input) {
    if (IsButton(input.Key)) {
        return engine::Input::GetButton(input.Key);
    }
    // The filtered overload makes the direction count: for an entry of 1, a reading of -0.8
    // becomes 0 and is not pressed.
    return IsAxis(input.Key) && Beyond(GetAxis(input));
}

float JoystickInputs::GetAxis(const GamepadButtonMap::Map& input) {
    if (IsButton(input.Key)) {
        return Held(input.Key);
    }
    if (!IsAxis(input.Key)) {
        return 0.0f;
    }
    const float value = engine::Input::GetAxis(input.Key);
    const bool sameHalf = (input.Value < 0.0f && value < 0.0f) || (input.Value > 0.0f && value > 0.0f);
    return sameHalf ? value : 0.0f;
}

bool JoystickInputs::IsButton(std::string_view input) {
    return Lists(Buttons, input);
}

bool JoystickInputs::IsAxis(std::string_view input) {
    return Lists(Axises, input);
}
