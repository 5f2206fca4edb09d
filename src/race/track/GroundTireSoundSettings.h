#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"

namespace Module::Core {

// The tyre sounds of a ground: rolling and skidding, each a clip with its volume and pitch curves.
// Data: {"rollingEnabled", "rollingAlwaysPlay", "rollingClip" (clip name), "rollingVolume", "rollingPitch" (curves),
// "skiddingEnabled", "skidSoundStartIntensity", "skiddingClip", "skiddingVolume", "skiddingPitch"}.
struct GroundTireSoundSettings {
    bool rollingEnabled = false;
    bool rollingAlwaysPlay = false;
    engine::Ref<engine::AudioClip> rollingClip;
    engine::AnimationCurve rollingVolume;
    engine::AnimationCurve rollingPitch;
    bool skiddingEnabled = false;
    float skidSoundStartIntensity = 18.0f;
    engine::Ref<engine::AudioClip> skiddingClip;
    engine::AnimationCurve skiddingVolume;
    engine::AnimationCurve skiddingPitch;
};

void from_json(const engine::Json& data, GroundTireSoundSettings& settings);

} // namespace Module::Core
