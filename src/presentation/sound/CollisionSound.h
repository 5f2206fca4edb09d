#pragma once

#include "engine/audio/AudioClip.h"
#include "presentation/sound/CarSoundPart.h"

namespace Module::Audio {

// The player car's knocks and crash: one at a time, removed after the collision clip's length. A hit of volume
// exactly 1 (the car's crash) plays the crash clip at double pitch, which fits it in that time.
// Data: "masterVolume", "audioMixer", "collisionClip", "crashClip".
class CollisionSound : public CarSoundEventPart {
public:
    static constexpr const char* TypeName = "CollisionSound";
    // The tween id of the timed removal.
    static constexpr int RemovalTweenId = 8000;

    engine::Ref<engine::AudioMixerGroup> audioMixer;
    engine::Ref<engine::AudioClip> collisionClip;
    engine::Ref<engine::AudioClip> crashClip;
    engine::Ref<engine::AudioSource> collisionSound;

    void PlayCollisionSound(float volume);
    // Removes the source unless it plays.
    void DestroyAll();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnDisable() override;
};

} // namespace Module::Audio
