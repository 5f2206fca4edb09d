#pragma once

#include "cars/race/GroundType.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/AnimationCurve.h"
#include "engine/resources/Asset.h"
#include "race/track/GroundTireSoundSettings.h"

namespace Module::Core {

// A ground shared by the tracks' road surfaces: its type, how the wheels grip and slide on it, its rolling friction,
// roughness, tyre sounds and tyre particles.
// Data: {"ground" (name), "rollingFrictionCurve", "soundSettings": {tyre sounds}, "tireParticlePrefab" (template
// name), "roughness", "handbrakeDuration", "audoSkidStartLimit", "sideSlide", "handbrakeSideSlide", "spinout",
// "handbrakeSpinout"}.
class GroundSettings : public engine::Asset {
public:
    GroundType ground = GroundType::Asphalt;
    engine::AnimationCurve rollingFrictionCurve;
    GroundTireSoundSettings soundSettings;
    engine::Ref<engine::Prefab> tireParticlePrefab;
    float roughness = 1.0f;
    float handbrakeDuration = 1.0f;
    float audoSkidStartLimit = 90.0f;
    float sideSlide = 0.2f;
    float handbrakeSideSlide = 0.45f;
    float spinout = 0.2f;
    float handbrakeSpinout = 0.5f;

    bool Deserialize(const engine::Json& data) override;
};

} // namespace Module::Core
