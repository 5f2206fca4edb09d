#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

namespace Module::Audio {

// One looped engine recording with its volume and pitch curves over the RPM ratio, and its source while audible.
// Data: "<clip key>" (a clip asset), "<curve prefix>VolCurve", "<curve prefix>PitchCurve".
struct EngineLayer {
    engine::Ref<engine::AudioClip> clip;
    engine::AnimationCurve volCurve;
    engine::AnimationCurve pitchCurve;
    engine::Ref<engine::AudioSource> source;

    float Volume(float ratio) const { return volCurve.Evaluate(ratio); }
    float Pitch(float ratio) const { return pitchCurve.Evaluate(ratio); }
    void Read(const engine::Json& data, const char* clipKey, const char* curvePrefix);
};

} // namespace Module::Audio
