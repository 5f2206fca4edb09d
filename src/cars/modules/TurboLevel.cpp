/*
 * Reads a turbo level from JSON field by field, with the value the level already holds as the
 * fallback, so a partial object leaves the other fields as they were.
 */
#include "cars/modules/TurboLevel.h"

#include "engine/core/Json.h"

#include <cstddef>

namespace Module::Cars {

namespace {

// A colour written as [r, g, b] or [r, g, b, a]; the fallback for anything else.
engine::Color ReadColor(const engine::Json& data, const char* key, engine::Color fallback) {
    const engine::Json value = engine::JsonValue(data, key, engine::Json());
    if (!value.is_array() || value.size() < 3 || value.size() > 4) {
        return fallback;
    }
    // Alpha starts at 1, so [1, 0.5, 0] reads as opaque. The size check above keeps the loop
    // within the four channels.
    float channels[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    for (std::size_t i = 0; i < value.size(); ++i) {
        // One bad channel rejects the whole colour, so a mix of read and preset channels can't
        // come out.
        if (!value[i].is_number()) {
            return fallback;
        }
        channels[i] = value[i].get<float>();
    }
    return {channels[0], channels[1], channels[2], channels[3]};
}

} // namespace

void from_json(const engine::Json& data, TurboLevel& level) {
    level.particleColor = ReadColor(data, "particleColor", level.particleColor);
    level.buttonColor = ReadColor(data, "buttonColor", level.buttonColor);
    level.fillDuration = engine::JsonValue(data, "fillDuration", level.fillDuration);
    level.motionBlur = engine::JsonValue(data, "motionBlur", level.motionBlur);
    level.performDuration = engine::JsonValue(data, "performDuration", level.performDuration);
    level.camFov = engine::JsonValue(data, "camFov", level.camFov);
    level.camSpeed = engine::JsonValue(data, "camSpeed", level.camSpeed);
    level.camReleaseSpeed = engine::JsonValue(data, "camReleaseSpeed", level.camReleaseSpeed);
}

} // namespace Module::Cars
