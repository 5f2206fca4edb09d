/*
 * Plays a whine loop chosen by the throttle and shaped by the RPM ratio. OnUpdate reads the car's
 * state from the sound set behind res, picks the loop for a pressed or released pedal and has Keep
 * remove the other, so at most one of the two is left after an update.
 */
#include "presentation/sound/SuperChargerSound.h"

#include "presentation/sound/PlayerCarSounds.h"

namespace Module::Audio {

void SuperChargerSound::SetDoppler() {
    ApplyDoppler({&chargerOnLoop, &chargerOffLoop});
}

void SuperChargerSound::OnUpdate() {
    if (!SetCanPlay()) {
        DestroyAll(false);
        return;
    }
    clipsValue = res->currentRPM / res->maxRPMLimit;
    if (res->gasPedalPressing) {
        Keep(chargerOnLoop, chargerOnLoopClip.Get(), res->gasPedalValue, chargerOffLoop);
    } else {
        // While the input value falls from 0.3 to 0 after the release, this loop's share rises
        // from 0.7 to 1.
        Keep(chargerOffLoop, chargerOffLoopClip.Get(), 1.0f - res->gasPedalValue, chargerOnLoop);
    }
}

void SuperChargerSound::Keep(engine::Ref<engine::AudioSource>& loop, engine::AudioClip* clip, float share,
                             engine::Ref<engine::AudioSource>& other) {
    // Removed before the clip check, so a missing clip gives silence and not the wrong loop.
    Remove(other);
    if (clip == nullptr) {
        return;
    }
    const float volume = chargerVolCurve.Evaluate(clipsValue) * masterVolume;
    const float pitch = chargerPitchCurve.Evaluate(clipsValue);
    if (!loop) {
        loop = &Add(clip, volume, pitch, true, audioMixer.Get());
    }
    // Needed for a new loop too, since Add was given the volume without the throttle share.
    loop->SetVolume(volume * share);
    loop->SetPitch(pitch);
}

void SuperChargerSound::DestroyAll(bool dontDestroyIfPlaying) {
    (void)dontDestroyIfPlaying;
    Remove(chargerOnLoop);
    Remove(chargerOffLoop);
}

void SuperChargerSound::Deserialize(const engine::Json& data) {
    CarSoundPart::Deserialize(data);
    audioMixer = ReadGroup(data, "audioMixer");
    chargerOnLoopClip = ReadClip(data, "chargerOnLoopClip");
    chargerOffLoopClip = ReadClip(data, "chargerOffLoopClip");
    ReadCurve(data, "chargerVolCurve", chargerVolCurve);
    ReadCurve(data, "chargerPitchCurve", chargerPitchCurve);
}

} // namespace Module::Audio
