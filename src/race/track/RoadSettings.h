#pragma once

#include "cars/race/GroundType.h"
#include "cars/race/RoadSurface.h"
#include "cars/wheels/RoadTag.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "race/track/GroundSettings.h"

#include <optional>

namespace engine {
class AudioClip;
class Prefab;
} // namespace engine

namespace Module::Core {

// One road surface of a track. Its handling values come from its shared ground unless it has none or overrides
// them; its ground type, roughness, tyre sounds and tyre particle template always come from the ground.
// Data: {"tag" (road tag name), "settings" (ground settings name), "overrideSettings", "handbrakeDuration",
// "autoSkidStartLimit", "sideSlide", "handbrakeSideSlide", "spinout", "handbrakeSpinout", "rollingFrictionCurve",
// "screenFXEnabed", "screenDirtColorRange", "tireParticlesEnabled", "tireParticlesEnabledForAI",
// "tireParticleColor", "tireParticleIntensity", "bodyParticlesEnabled", "bodyParticleColorMin",
// "bodyParticleColorMax", "skidmarksEnabled", "skidmarkRunOnSkid", "skidmarkSkidThreshold", "skidmarkColor"}.
class RoadSettings {
public:
    RoadTag tag = RoadTag::Road;
    engine::Ref<GroundSettings> settings;
    bool overrideSettings = false;
    float handbrakeDuration = 1.0f;
    float autoSkidStartLimit = 100.0f;
    float sideSlide = 0.1f;
    float handbrakeSideSlide = 0.45f;
    float spinout = 0.1f;
    float handbrakeSpinout = 0.6f;
    engine::AnimationCurve rollingFrictionCurve;
    bool screenFXEnabed = false;
    engine::Vector2 screenDirtColorRange{0.0f, 0.8f};
    bool tireParticlesEnabled = false;
    bool tireParticlesEnabledForAI = false;
    engine::Color tireParticleColor{0.5f, 0.5f, 0.5f, 1.0f};
    float tireParticleIntensity = 1.0f;
    bool bodyParticlesEnabled = false;
    engine::Color bodyParticleColorMin{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Color bodyParticleColorMax{0.5f, 0.5f, 0.5f, 1.0f};
    bool skidmarksEnabled = true;
    bool skidmarkRunOnSkid = false;
    float skidmarkSkidThreshold = 18.0f;
    engine::Color skidmarkColor{0.5f, 0.5f, 0.5f, 1.0f};

    // Handling: the ground's value, or this record's own without a ground or when it overrides the ground.
    const engine::AnimationCurve& GetRollingFrictionCurve() const;
    float GetHandbrakeSideSide() const;
    float GetHandbrakeSpinoutSlip() const;
    float GetAutoDriftStartLimit() const;
    float GetHandbrakeDuration() const;
    float GetSideSlideEffect() const;
    float GetSpinoutEffect() const;

    // Ground and sound: always the ground's, fixed values without one.
    GroundType GetGround() const;
    float GetRoughness() const;
    // The ground's tyre particle template while this surface has tyre particles.
    engine::Prefab* TireParticlePrefab() const;
    float GetSkidSoundStartIndensity() const;
    bool GetTireSkidSoundEnabled() const;
    bool GetTireRollingSoundEnabled() const;
    bool GetTireRollingSoundPlayAlwaysState() const;
    engine::AudioClip* GetTireRollingClip() const;
    engine::AudioClip* GetTireSkidClip() const;
    engine::AnimationCurve GetTireRollingVolumeCurve() const;
    engine::AnimationCurve GetTireSkidVolumeCurve() const;
    engine::AnimationCurve GetTireRollingPitchCurve() const;
    engine::AnimationCurve GetTireSkidPitchCurve() const;

    // Whether a ground is set; asked once and remembered for the life of the record.
    bool SettingsExists() const;

    // What the cars drive on.
    Cars::RoadSurface Surface() const;

private:
    // The ground whose handling values apply; none when this record's own do.
    const GroundSettings* HandlingGround() const;
    const GroundSettings* Ground() const;

    mutable std::optional<bool> _settingsExists;
};

void from_json(const engine::Json& data, RoadSettings& road);

} // namespace Module::Core
