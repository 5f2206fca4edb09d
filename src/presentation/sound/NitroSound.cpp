/*
 * Plays the nitro one-shot from a single slot and schedules its early cut; a forced call skips
 * only the check whether the set may sound.
 */
#include "presentation/sound/NitroSound.h"

#include "engine/core/Json.h"

namespace Module::Audio {

void NitroSound::Play(bool force) {
    if (!force && !SetCanPlay()) {
        RemoveIfStopped(oneShotSound);
        return;
    }
    // These conditions hold for a forced call too, as it has not passed through SetCanPlay.
    if (oneShotSound || !oneShotClip || res == nullptr) {
        return;
    }
    oneShotSound = &Add(oneShotClip.Get(), _masterVolume, 1.0f, false, audioMixerOneShot.Get());
    oneShotSound->SetSpatialBlend(1.0f);
    // A 2 s clip is cut after 0.8 s, which also frees the slot for the next press.
    RemoveAfter(oneShotSound, PlayedShare * oneShotClip->Length());
}

void NitroSound::DestroyAll() {
    RemoveIfStopped(oneShotSound);
}

void NitroSound::OnDisable() {
    Remove(oneShotSound);
}

void NitroSound::Deserialize(const engine::Json& data) {
    CarSoundPart::Deserialize(data);
    audioMixerOneShot = ReadGroup(data, "audioMixerOneShot");
    oneShotClip = ReadClip(data, "oneShotClip");
}

} // namespace Module::Audio
