#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/math/AnimationCurve.h"

#include <optional>

namespace Module::Cars {

// The engine parameters of one car level.
struct UpgradeSpecs {
    // Torque over engine speed; none when the level has no curve of its own.
    std::optional<engine::AnimationCurve> curve;
    // Speedometer factor: shown km/h = m/s x speedMult x 3.6.
    float speedMult = 1.0f;
    float gearRatio = 3.6f;
    int minRPM = 1700;
    int maxRPM = 7000;
    int motorTorque = 70;
    // Multiplies the player car's braking when above 0.
    float braking = 1.0f;
    float topSpeedKMH = 100.0f;

    friend void from_json(const engine::Json& json, UpgradeSpecs& specs);
};

} // namespace Module::Cars
