/*
 * Watches the set's shifting flag and starts one clunk on the update where a shift begins. The
 * current clunk sits in one slot and those it displaced sit in a list, which is swept at the start
 * of each update. When the set may not sound, running clunks are left to finish.
 */
#include "presentation/sound/GearShiftingSound.h"

#include "engine/core/Json.h"
#include "presentation/sound/PlayerCarSounds.h"

#include <algorithm>

namespace Module::Audio {

void GearShiftingSound::SetDoppler() {
    ApplyDoppler({&shiftingSound});
}

void GearShiftingSound::OnUpdate() {
    // Comes before the check below so that displaced clunks are also cleared while the set is
    // silent.
    RemoveFinishedEarlier();
    if (!SetCanPlay()) {
        DestroyAll(true);
        return;
    }
    alreadyDestroyed = false;
    // playOnce holds for the whole shift: a shift lasting five updates makes one clunk, and the
    // flag is released when shifting ends.
    if (res->isShifting && !playOnce && clip) {
        if (shiftingSound) {
            earlier.push_back(shiftingSound);
        }
        const float pitch = res->random.Range(0.69f, 1.69f);
        shiftingSound = &Add(clip.Get(), masterVolume, pitch, false, audioMixerGroup.Get());
        shiftingSound->SetDopplerLevel(1.0f);
        playOnce = true;
    } else if (!res->isShifting) {
        playOnce = false;
        RemoveIfStopped(shiftingSound);
    }
}

void GearShiftingSound::RemoveFinishedEarlier() {
    for (engine::Ref<engine::AudioSource>& source : earlier) {
        RemoveIfStopped(source);
    }
    std::erase_if(earlier, [](const engine::Ref<engine::AudioSource>& source) { return !source; });
}

void GearShiftingSound::DestroyAll(bool dontDestroyIfPlaying) {
    playOnce = false;
    if (!dontDestroyIfPlaying) {
        for (engine::Ref<engine::AudioSource>& source : earlier) {
            Remove(source);
        }
        earlier.clear();
    }
    // A clunk still playing is kept, and alreadyDestroyed stays false, so the next silent update
    // tries again.
    if (alreadyDestroyed || !shiftingSound || (dontDestroyIfPlaying && shiftingSound->IsPlaying())) {
        return;
    }
    Remove(shiftingSound);
    alreadyDestroyed = true;
}

void GearShiftingSound::Deserialize(const engine::Json& data) {
    CarSoundPart::Deserialize(data);
    audioMixerGroup = ReadGroup(data, "audioMixerGroup");
    clip = ReadClip(data, "clip");
}

} // namespace Module::Audio
