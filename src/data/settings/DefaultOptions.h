/*
 * Holds the starting values of a player's options and gives each one the key it is visited under.
 * The Fields list is the single place where members and keys meet, so reading and writing can
 * share it.
 */
#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>

enum class RenderingQuality : std::uint8_t { Normal = 0, High = 1, Ultra = 2 };
// The values are indices, not frame rates: FPS60 is 1, not 60.
enum class TargetFPS : std::uint8_t { FPS30 = 0, FPS60 = 1, Native = 2 };

// The options a new player starts with; the settings record copies them when it is made.
struct DefaultOptions {
    std::uint8_t sensitivity = 50;
    std::uint8_t tiltSensitivity = 65;
    std::uint8_t wheelSensitivty = 60;
    std::uint8_t volume = 55;
    RenderingQuality gfx = RenderingQuality::Normal;
    bool assists = true;
    bool soundtrack = true;
    bool sfx = true;
    bool autoHandbrake = true;
    bool autoThrottle = true;
    bool screenFx = true;
    bool fullReso = false;
    bool antiAliasing = false;
    bool textureFiltering = false;
    TargetFPS targetFps = TargetFPS::FPS60;

    // Self is deduced, so one list serves both a const record being written and a mutable one
    // being read. A new option must be added here too, or visitors pass it by.
    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("sensitivity", self.sensitivity);
        visit("tiltSensitivity", self.tiltSensitivity);
        visit("wheelSensitivty", self.wheelSensitivty);
        visit("volume", self.volume);
        visit("gfx", self.gfx);
        visit("assists", self.assists);
        visit("soundtrack", self.soundtrack);
        visit("sfx", self.sfx);
        visit("autoHandbrake", self.autoHandbrake);
        visit("autoThrottle", self.autoThrottle);
        visit("screenFx", self.screenFx);
        visit("fullReso", self.fullReso);
        visit("antiAliasing", self.antiAliasing);
        visit("textureFiltering", self.textureFiltering);
        visit("targetFps", self.targetFps);
    }
    // Declared only inside the struct, so other code that includes this header finds them through
    // the record's type.
    friend void to_json(engine::Json& json, const DefaultOptions& record);
    friend void from_json(const engine::Json& json, DefaultOptions& record);
};
