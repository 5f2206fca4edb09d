#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/math/Color.h"

namespace Module::Cars {

// One charge level of the turbo: its colours, fill and boost times, and what the race camera and screen effects do
// while it boosts.
// Data: {"particleColor": [r, g, b, a], "buttonColor": [r, g, b, a], "fillDuration", "motionBlur",
// "performDuration", "camFov", "camSpeed", "camReleaseSpeed"}.
struct TurboLevel {
    engine::Color particleColor = engine::Color::Clear();
    engine::Color buttonColor = engine::Color::Clear();
    // Seconds to fill the whole turbo of a car at this level.
    float fillDuration = 0.0f;
    float motionBlur = 0.0f;
    // Seconds of one boost.
    float performDuration = 0.0f;
    float camFov = 0.0f;
    float camSpeed = 0.0f;
    float camReleaseSpeed = 0.0f;
};

void from_json(const engine::Json& data, TurboLevel& level);

} // namespace Module::Cars
