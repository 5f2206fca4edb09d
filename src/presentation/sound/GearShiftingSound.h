#pragma once

#include "engine/audio/AudioClip.h"
#include "presentation/sound/CarSoundPart.h"

#include <vector>

namespace Module::Audio {

// The gearbox's clunk, once per gear change at a random pitch. A shift that starts while the previous clunk still
// plays takes the slot; the earlier source is removed once it has played out, so none is left behind.
// Data: "masterVolume", "audioMixerGroup", "clip".
class GearShiftingSound : public CarSoundLoopPart {
public:
    static constexpr const char* TypeName = "GearShiftingSound";

    engine::Ref<engine::AudioMixerGroup> audioMixerGroup;
    engine::Ref<engine::AudioClip> clip;
    engine::Ref<engine::AudioSource> shiftingSound;
    bool playOnce = false;
    bool alreadyDestroyed = false;
    // Superseded clunks still playing out.
    std::vector<engine::Ref<engine::AudioSource>> earlier;

    void SetDoppler() override;
    void OnUpdate() override;
    void DestroyAll(bool dontDestroyIfPlaying) override;

    void Deserialize(const engine::Json& data) override;

private:
    void RemoveFinishedEarlier();
};

} // namespace Module::Audio
