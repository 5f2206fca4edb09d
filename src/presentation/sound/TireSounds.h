#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/AnimationCurve.h"
#include "presentation/sound/CarSoundPart.h"

namespace Module::Core {
class RoadSettings;
}

namespace Module::Audio {

// The tyres: a skid loop over the skid amount and a rolling loop over the speed, both with the clips and curves of
// the road under the car. A loud skid covers the roll unless the road's roll plays always.
// Data: "masterVolume", "audioMixer", "rollingAudioMixerGroup".
class TireSounds : public CarSoundLoopPart {
public:
    static constexpr const char* TypeName = "TireSounds";

    engine::Ref<engine::AudioMixerGroup> audioMixer;
    engine::Ref<engine::AudioMixerGroup> rollingAudioMixerGroup;
    engine::Ref<engine::AudioSource> skidSound;
    engine::Ref<engine::AudioSource> rollingSound;
    engine::Ref<engine::AudioClip> skidClip;
    engine::Ref<engine::AudioClip> rollingClip;
    engine::AnimationCurve skidVolCurve;
    engine::AnimationCurve skidPitchCurve;
    engine::AnimationCurve rollingVolCurve;
    engine::AnimationCurve rollingPitchCurve;
    float speedFactor = 0.0f;

    TireSounds() { masterVolume = 0.2f; }

    void SetDoppler() override;
    void OnUpdate() override;
    void DestroyAll(bool dontDestroyIfPlaying) override;

    void Deserialize(const engine::Json& data) override;

private:
    // Whether the tyres skid; false when the road has a skid sound but no clip, which ends the update.
    bool Skid(const Core::RoadSettings& road, bool& carryOn);
    void Roll(const Core::RoadSettings& road, bool skidding);
    // The loop made, or given the clip, volume and pitch and started.
    void Loop(engine::Ref<engine::AudioSource>& slot, engine::AudioClip* clip, float volume, float pitch,
              engine::AudioMixerGroup* group);
};

} // namespace Module::Audio
