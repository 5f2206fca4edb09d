#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/math/AnimationCurve.h"
#include "presentation/sound/CarSoundPart.h"

#include <vector>

namespace Module::Audio {

// The body while racing: a landing thud when the wheels come down after a jump (louder at low speed) and a rattle
// that follows the slide. Data: "masterVolume", "shakeAudioMixer", "shakeVolCurve", "shakeClip",
// "landingAudioMixer", "landingClips" (clip names).
class ChasisSounds : public CarSoundLoopPart {
public:
    static constexpr const char* TypeName = "ChasisSounds";

    engine::Ref<engine::AudioMixerGroup> shakeAudioMixer;
    engine::AnimationCurve shakeVolCurve;
    engine::Ref<engine::AudioClip> shakeClip;
    engine::Ref<engine::AudioMixerGroup> landingAudioMixer;
    std::vector<engine::Ref<engine::AudioClip>> landingClips;
    engine::Ref<engine::AudioSource> shakeSound;
    engine::Ref<engine::AudioSource> oneShotSound;
    float slideAmount = 0.0f;
    bool isGrounded = true;

    // The landing's pitch and volume at the speed factor.
    static float LandingPitch(float speedFactor);
    static float LandingVolume(float speedFactor);

    void SetDoppler() override;
    void OnUpdate() override;
    void DestroyAll(bool dontDestroyIfPlaying) override;

    void Deserialize(const engine::Json& data) override;

private:
    void Land(bool landed);
    void Shake();
};

} // namespace Module::Audio
