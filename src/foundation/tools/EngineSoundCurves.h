#pragma once

#include "engine/math/AnimationCurve.h"

// The volume and pitch curves per engine load of a car's engine sound. The player car's sound component carries
// them; the curve copy tool writes them.
class EngineSoundCurves {
public:
    virtual ~EngineSoundCurves() = default;

    engine::AnimationCurve idleVolCurve;
    engine::AnimationCurve idlePitchCurve;
    engine::AnimationCurve lowVolCurve;
    engine::AnimationCurve lowPitchCurve;
    engine::AnimationCurve medVolCurve;
    engine::AnimationCurve medPitchCurve;
    engine::AnimationCurve highVolCurve;
    engine::AnimationCurve highPitchCurve;
};
