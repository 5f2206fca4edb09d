/*
 * Gives the input layer one settings object to read: the installed one, or a fallback with the
 * base class defaults. Install swaps a pointer without taking ownership, and the static-state
 * reset returns readers to the fallback.
 */
#include "foundation/services/InputSettings.h"

#include "engine/core/StaticState.h"
#include "foundation/input/JoystickInputs.h"

namespace {

InputSettings fallback;
InputSettings* installed = nullptr;
[[maybe_unused]] const bool installedResetRegistered = engine::StaticState::AddReset([] { installed = nullptr; });

} // namespace

GamepadButtonMap InputSettings::GetGamepadButtonMap() {
    return JoystickInputs::defaultMap;
}

InputSettings& InputSettings::Current() {
    return installed ? *installed : fallback;
}

bool InputSettings::IsInstalled() {
    return installed != nullptr;
}

InputSettings* InputSettings::Install(InputSettings* settings) {
    InputSettings* previous = installed;
    installed = settings;
    return previous;
}
