/*
 * Plays the skid and rolling loops, taking clips, curves and switches from the road under the car
 * on each update. OnUpdate runs Skid first because Roll depends on its outcome: a loud skid can
 * remove the roll, and an audible skid without a clip ends the update before Roll. Both use Loop,
 * which keeps one source per slot. With no road, or when the part cannot play, both sources are
 * removed.
 */
#include "presentation/sound/TireSounds.h"

#include "engine/math/MathFunctions.h"
#include "presentation/sound/CarRoad.h"
#include "presentation/sound/PlayerCarSounds.h"
#include "race/track/RoadSettings.h"

namespace Module::Audio {

namespace {

// Volumes up to this count as silence and free the source. At the default master volume of 0.2 a
// curve must give more than 0.75 to be heard.
constexpr float Audible = 0.15f;
// A speed factor of 0.5 is used as 0.65, and from about 0.77 up the clamp holds it at 1.
constexpr float SpeedGain = 1.3f;
// A skid louder than this covers the roll.
constexpr float SkidCoversRoll = 0.4f;

} // namespace

void TireSounds::SetDoppler() {
    ApplyDoppler({&skidSound, &rollingSound});
}

void TireSounds::OnUpdate() {
    if (!SetCanPlay()) {
        speedFactor = 0.0f;
        DestroyAll(false);
        return;
    }
    speedFactor = engine::math::Clamp01(res->speedFactor * SpeedGain);
    const std::shared_ptr<const Core::RoadSettings> road = CurrentRoadSettings(*res->car);
    if (!road) {
        DestroyAll(false);
        return;
    }
    bool carryOn = true;
    const bool skidding = Skid(*road, carryOn);
    if (carryOn) {
        Roll(*road, skidding);
    }
}

bool TireSounds::Skid(const Core::RoadSettings& road, bool& carryOn) {
    if (!road.GetTireSkidSoundEnabled()) {
        Remove(skidSound);
        return false;
    }
    // Read again on each update, so that driving onto another surface changes the loop without a
    // new source.
    skidClip = road.GetTireSkidClip();
    skidVolCurve = road.GetTireSkidVolumeCurve();
    skidPitchCurve = road.GetTireSkidPitchCurve();
    const float volume = skidVolCurve.Evaluate(res->skidAmount) * masterVolume;
    if (volume <= Audible) {
        Remove(skidSound);
        return false;
    }
    if (!skidClip) {
        if (skidSound && skidSound->IsPlaying()) {
            skidSound->Stop();
        }
        // Roll is skipped, so a rolling loop that is already playing keeps its last volume and
        // pitch.
        carryOn = false;
        return false;
    }
    Loop(skidSound, skidClip.Get(), volume, skidPitchCurve.Evaluate(speedFactor), audioMixer.Get());
    return true;
}

void TireSounds::Roll(const Core::RoadSettings& road, bool skidding) {
    if (!road.GetTireRollingSoundEnabled()) {
        Remove(rollingSound);
        return;
    }
    // A true skidding means Loop has just filled skidSound, so its volume can be read without a
    // null check.
    if (skidding && !road.GetTireRollingSoundPlayAlwaysState() && skidSound->Volume() > SkidCoversRoll) {
        Remove(rollingSound);
        return;
    }
    rollingVolCurve = road.GetTireRollingVolumeCurve();
    rollingPitchCurve = road.GetTireRollingPitchCurve();
    const float volume = rollingVolCurve.Evaluate(speedFactor) * masterVolume;
    rollingClip = road.GetTireRollingClip();
    if (volume <= Audible || !rollingClip) {
        Remove(rollingSound);
        return;
    }
    Loop(rollingSound, rollingClip.Get(), volume, rollingPitchCurve.Evaluate(speedFactor),
         rollingAudioMixerGroup.Get());
}

void TireSounds::Loop(engine::Ref<engine::AudioSource>& slot, engine::AudioClip* clip, float volume, float pitch,
                      engine::AudioMixerGroup* group) {
    if (!slot) {
        slot = &Add(clip, volume, pitch, true, group);
        return;
    }
    slot->SetClip(clip);
    slot->SetVolume(volume);
    slot->SetPitch(pitch);
    // Restarts a source that Skid stopped while the road had no clip.
    if (!slot->IsPlaying()) {
        slot->Play();
    }
}

void TireSounds::DestroyAll(bool dontDestroyIfPlaying) {
    (void)dontDestroyIfPlaying;
    Remove(skidSound);
    Remove(rollingSound);
}

void TireSounds::Deserialize(const engine::Json& data) {
    CarSoundPart::Deserialize(data);
    audioMixer = ReadGroup(data, "audioMixer");
    rollingAudioMixerGroup = ReadGroup(data, "rollingAudioMixerGroup");
}

} // namespace Module::Audio
