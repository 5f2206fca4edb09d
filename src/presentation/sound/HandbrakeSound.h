#pragma once

#include "engine/audio/AudioClip.h"
#include "presentation/sound/CarSoundPart.h"

namespace Module::Audio {

// The handbrake's ratchet, once per press. Data: "masterVolume", "audioMixer", "clip".
class HandbrakeSound : public CarSoundEventPart {
public:
    static constexpr const char* TypeName = "HandbrakeSound";

    engine::Ref<engine::AudioMixerGroup> audioMixer;
    engine::Ref<engine::AudioClip> clip;
    engine::Ref<engine::AudioSource> _sound;

    void Play();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnDisable() override;
};

} // namespace Module::Audio
