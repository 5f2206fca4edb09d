/*
 * Plays a one-shot at full spatial blend and holds it in a single slot until its clip's length has
 * passed.
 */
#include "presentation/sound/HandbrakeSound.h"

#include "engine/core/Json.h"

namespace Module::Audio {

void HandbrakeSound::Play() {
    if (!clip) {
        return;
    }
    if (!SetCanPlay()) {
        RemoveIfStopped(_sound);
        return;
    }
    // A press while the slot is held neither restarts the sound nor adds a second one.
    if (_sound) {
        return;
    }
    _sound = &Add(clip.Get(), _masterVolume, 1.0f, false, audioMixer.Get());
    _sound->SetSpatialBlend(1.0f);
    RemoveAfter(_sound, clip->Length());
}

void HandbrakeSound::OnDisable() {
    Remove(_sound);
}

void HandbrakeSound::Deserialize(const engine::Json& data) {
    CarSoundPart::Deserialize(data);
    audioMixer = ReadGroup(data, "audioMixer");
    clip = ReadClip(data, "clip");
}

} // namespace Module::Audio
