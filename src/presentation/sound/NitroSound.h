#pragma once

#include "engine/audio/AudioClip.h"
#include "presentation/sound/CarSoundPart.h"

namespace Module::Audio {

// The nitro shot of the player's turbo: played once per press, cut at 40 % of its clip.
// Data: "masterVolume", "audioMixerOneShot", "oneShotClip".
class NitroSound : public CarSoundEventPart {
public:
    static constexpr const char* TypeName = "NitroSound";
    static constexpr float PlayedShare = 0.4f;

    engine::Ref<engine::AudioMixerGroup> audioMixerOneShot;
    engine::Ref<engine::AudioClip> oneShotClip;
    engine::Ref<engine::AudioSource> oneShotSound;

    // Force plays it even when the set may not sound (the tutorial's shot).
    void Play(bool force);
    void DestroyAll();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnDisable() override;
};

} // namespace Module::Audio
