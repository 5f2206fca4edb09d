#pragma once

#include "cars/race/GroundType.h"
#include "cars/race/RoadSurface.h"
#include "engine/core/JsonFwd.h"
#include "engine/math/AnimationCurve.h"

#include <optional>

namespace Module::Core {

// How a road surface of a track drives: its slide and handbrake values, skid marks, rolling friction and ground.
// The getters are what the cars read.
// Data: {"ground" (name), "roughness", "rollingFrictionCurve", "handbrakeDuration", "sideSlideEffect",
// "spinoutEffect", "handbrakeSideSlide", "handbrakeSpinoutSlip", "autoDriftStartLimit", "skidmarksEnabled",
// "skidmarkRunOnSkid", "skidmarkSkidThreshold"}.
class RoadSettings {
public:
    bool skidmarksEnabled = false;
    // Marks only while the wheels skid.
    bool skidmarkRunOnSkid = false;
    // The skid total that counts as full intensity.
    float skidmarkSkidThreshold = 1.0f;

    // Gravel when the road has no ground.
    GroundType GetGround() const { return ground.value_or(GroundType::Gravel); }
    // 0.8 when the road has no roughness of its own.
    float GetRoughness() const { return roughness.value_or(0.8f); }
    // Over the normalised speed 0..1.
    const engine::AnimationCurve& GetRollingFrictionCurve() const { return rollingFrictionCurve; }
    float GetHandbrakeDuration() const { return handbrakeDuration; }
    float GetSideSlideEffect() const { return sideSlideEffect; }
    float GetSpinoutEffect() const { return spinoutEffect; }
    float GetHandbrakeSideSide() const { return handbrakeSideSlide; }
    float GetHandbrakeSpinoutSlip() const { return handbrakeSpinoutSlip; }
    float GetAutoDriftStartLimit() const { return autoDriftStartLimit; }

    void Read(const engine::Json& data);
    // The values the cars drive on.
    Cars::RoadSurface Surface() const;

private:
    std::optional<GroundType> ground;
    std::optional<float> roughness;
    engine::AnimationCurve rollingFrictionCurve;
    float handbrakeDuration = 1.0f;
    float sideSlideEffect = 0.2f;
    float spinoutEffect = 0.2f;
    float handbrakeSideSlide = 0.45f;
    float handbrakeSpinoutSlip = 0.8f;
    float autoDriftStartLimit = 90.0f;
};

} // namespace Module::Core
