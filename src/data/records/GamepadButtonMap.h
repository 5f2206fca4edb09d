#pragma once

#include "data/records/RecordIo.h"

#include <string>

// The player's assignment of gamepad controls to the car actions, saved in the settings record.
class GamepadButtonMap {
public:
    // One assignment: an input name and, for an axis, the half it reads (1 positive, -1 negative, 0 both).
    struct Map {
        std::string Key;
        float Value = 0.0f;

        template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
            visit("Key", self.Key);
            visit("Value", self.Value);
        }
        friend void to_json(engine::Json& json, const Map& record) { RecordIo::Write(json, record); }
        friend void from_json(const engine::Json& json, Map& record) { RecordIo::Read(json, record); }
    };

    Map turbo;
    Map steering;
    Map brake;
    Map handbrake;
    Map switchCamera;
    Map gas;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("turbo", self.turbo);
        visit("steering", self.steering);
        visit("brake", self.brake);
        visit("handbrake", self.handbrake);
        visit("switchCamera", self.switchCamera);
        visit("gas", self.gas);
    }
    friend void to_json(engine::Json& json, const GamepadButtonMap& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, GamepadButtonMap& record) { RecordIo::Read(json, record); }
};
