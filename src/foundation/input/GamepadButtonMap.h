#pragma once

#include "engine/core/JsonFwd.h"
#include "foundation/input/GamepadButtonAction.h"

#include <string>

// The player's assignment of gamepad controls to the car actions, saved in the settings record.
class GamepadButtonMap {
public:
    // One assignment: an input name and, for an axis, the half it reads (1 positive, -1 negative, 0 none).
    struct Map {
        std::string Key;
        float Value = 0.0f;

        friend void to_json(engine::Json& json, const Map& map);
        friend void from_json(const engine::Json& json, Map& map);
    };

    Map turbo;
    Map steering;
    Map brake;
    Map handbrake;
    Map switchCamera;
    Map gas;

    // Complete enough to drive: every action but the camera switch has a control.
    bool IsValid() const;
    bool IsDPadSteering() const;
    // Some action uses the D-pad's horizontal axis.
    bool IsDpadCustomized() const;
    // The entry of an action; an unknown action gives the gas entry.
    const Map& GetButtonByAction(GamepadButtonAction action) const;

    friend void to_json(engine::Json& json, const GamepadButtonMap& map);
    // Entries missing from the stored form stay empty; a mistyped one throws engine::JsonReadError.
    friend void from_json(const engine::Json& json, GamepadButtonMap& map);
};
