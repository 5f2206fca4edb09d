#pragma once

#include "cars/race/GroundType.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"

namespace Module::Cars {

// What the cars read of one road surface of a track: its ground, how the wheels grip and slide on it, and its skid
// marks. The race core works these values out from its road settings when the track scene starts; the defaults are
// those of a surface the track says nothing about.
struct RoadSurface {
    Core::GroundType ground = Core::GroundType::Gravel;
    float roughness = 0.8f;
    // Over the normalised speed 0..1.
    engine::AnimationCurve rollingFrictionCurve;
    float handbrakeDuration = 1.0f;
    float sideSlideEffect = 0.2f;
    float spinoutEffect = 0.2f;
    float handbrakeSideSlide = 0.45f;
    float handbrakeSpinoutSlip = 0.8f;
    float autoDriftStartLimit = 90.0f;
    bool skidmarksEnabled = false;
    // Marks only while the wheels skid.
    bool skidmarkRunOnSkid = false;
    // The skid total that counts as full intensity.
    float skidmarkSkidThreshold = 1.0f;
    engine::Color skidmarkColor{0.5f, 0.5f, 0.5f, 1.0f};
};

} // namespace Module::Cars
