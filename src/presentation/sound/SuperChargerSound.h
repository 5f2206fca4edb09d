#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/AnimationCurve.h"
#include "presentation/sound/CarSoundPart.h"

namespace Module::Audio {

// The supercharger's whine over the RPM ratio: one loop on throttle, scaled by the throttle input, another off it,
// scaled by what is left of the input. Data: "masterVolume", "audioMixer", "chargerOnLoopClip",
// "chargerOffLoopClip", "chargerVolCurve", "chargerPitchCurve".
class SuperChargerSound : public CarSoundLoopPart {
public:
    static constexpr const char* TypeName = "SuperChargerSound";

    engine::Ref<engine::AudioMixerGroup> audioMixer;
    engine::Ref<engine::AudioClip> chargerOnLoopClip;
    engine::Ref<engine::AudioClip> chargerOffLoopClip;
    engine::AnimationCurve chargerVolCurve;
    engine::AnimationCurve chargerPitchCurve;
    engine::Ref<engine::AudioSource> chargerOnLoop;
    engine::Ref<engine::AudioSource> chargerOffLoop;
    float clipsValue = 0.0f;

    void SetDoppler() override;
    void OnUpdate() override;
    void DestroyAll(bool dontDestroyIfPlaying) override;

    void Deserialize(const engine::Json& data) override;

private:
    // The loop kept (made when missing, with its clip) at the share of the throttle; the other one goes.
    void Keep(engine::Ref<engine::AudioSource>& loop, engine::AudioClip* clip, float share,
              engine::Ref<engine::AudioSource>& other);
};

} // namespace Module::Audio
