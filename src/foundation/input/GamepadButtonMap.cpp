/*
 * Assigns gamepad controls to car actions and converts the assignment to and from JSON. The
 * Entries table pairs each JSON name with a pointer to the member it stores; saving, loading and
 * the D-pad search loop over it, so a row added there reaches all three. IsValid and
 * GetButtonByAction name the members directly and need their own change.
 */
#include "foundation/input/GamepadButtonMap.h"

#include "engine/core/JsonRead.h"
#include "foundation/input/JoystickInputs.h"

#include <array>
#include <utility>

namespace {

using Entry = std::pair<const char*, GamepadButtonMap::Map GamepadButtonMap::*>;

// The saved entries, in their saved order.
constexpr std::array<Entry, 6> Entries = {{
    {"turbo", &GamepadButtonMap::turbo},
    {"steering", &GamepadButtonMap::steering},
    {"brake", &GamepadButtonMap::brake},
    {"handbrake", &GamepadButtonMap::handbrake},
    {"switchCamera", &GamepadButtonMap::switchCamera},
    {"gas", &GamepadButtonMap::gas},
}};

} // namespace

// These two names are part of the saved format; renaming them would cut off assignments already
// stored.
void to_json(engine::Json& json, const GamepadButtonMap::Map& map) {
    json = {{"Key", map.Key}, {"Value", map.Value}};
}

void from_json(const engine::Json& json, GamepadButtonMap::Map& map) {
    engine::ReadJsonField(json, "Key", map.Key);
    engine::ReadJsonField(json, "Value", map.Value);
}

bool GamepadButtonMap::IsValid() const {
    return !turbo.Key.empty() && !gas.Key.empty() && !brake.Key.empty() && !handbrake.Key.empty() &&
           !steering.Key.empty();
}

bool GamepadButtonMap::IsDPadSteering() const {
    return steering.Key == JoystickInputs::DpadHorizontal;
}

bool GamepadButtonMap::IsDpadCustomized() const {
    for (const auto& [name, entry] : Entries) {
        // The member pointer picks this map's own entry. Only the key is compared, so using either
        // half of the axis counts.
        if ((this->*entry).Key == JoystickInputs::DpadHorizontal) {
            return true;
        }
    }
    return false;
}

const GamepadButtonMap::Map& GamepadButtonMap::GetButtonByAction(GamepadButtonAction action) const {
    switch (action) {
    case GamepadButtonAction::Steering:
        return steering;
    case GamepadButtonAction::Brake:
        return brake;
    case GamepadButtonAction::Handbrake:
        return handbrake;
    case GamepadButtonAction::SwitchCamera:
        return switchCamera;
    case GamepadButtonAction::Turbo:
        return turbo;
    // Gas has no case of its own and lands here too, so a real entry is returned whatever the
    // value.
    default:
        return gas;
    }
}

void to_json(engine::Json& json, const GamepadButtonMap& map) {
    // Starts from an empty object, so nothing the caller's json held before survives.
    json = engine::Json::object();
    for (const auto& [name, entry] : Entries) {
        json[name] = map.*entry;
    }
}

void from_json(const engine::Json& json, GamepadButtonMap& map) {
    for (const auto& [name, entry] : Entries) {
        engine::ReadJsonField(json, name, map.*entry);
    }
}
