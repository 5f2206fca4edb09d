#pragma once

#include "engine/core/Component.h"
#include "engine/math/AnimationCurve.h"

namespace engine {
class SceneObject;
}

// A developer tool: holds a set of engine-sound curves and writes them onto a car's engine sound.
class CurveCopy : public engine::Component {
public:
    engine::AnimationCurve idleVol;
    engine::AnimationCurve idlePitch;
    engine::AnimationCurve lowVol;
    engine::AnimationCurve lowPitch;
    engine::AnimationCurve medVol;
    engine::AnimationCurve medPitch;
    engine::AnimationCurve highVol;
    engine::AnimationCurve highPitch;

    // False, with nothing changed, when the target has no engine sound.
    bool CopyTo(engine::SceneObject& target) const;
};
