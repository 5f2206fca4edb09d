#pragma once

#include "cars/catalogue/CarSpeedProfileType.h"
#include "cars/catalogue/UpgradeSpecs.h"
#include "engine/core/JsonFwd.h"

#include <vector>

namespace Module::Cars {

// A group's speed profile: the engine parameters of each car level and what the engine takes from the group.
struct CarSpeedGroupSettings {
    CarSpeedProfileType speedProfileType = CarSpeedProfileType::SLOW;
    // Kept with the profile; no rule reads it.
    float driftPtsMultiplier = 1.0f;
    // Engine power factor while the turbo runs.
    float turboEnginePower = 2.2f;
    float brakeTorque = 2500.0f;
    // Kept with the profile; the camera reads the group specs' distance.
    float camDistance = 5.6f;
    // Seconds by which chapter target times shrink per required car level.
    float levelTimeDiff = 1.0f;
    // By car level.
    std::vector<UpgradeSpecs> upgrades;

    friend void from_json(const engine::Json& json, CarSpeedGroupSettings& settings);
};

} // namespace Module::Cars
