/*
 * Plays a whistle that loops with the engine and a single blow-off when the throttle lifts.
 * OnUpdate runs Whistle and then BlowOff, both reading the RPM ratio, pedal and shift state from
 * the sound set behind res. BlowOff remembers the last throttle state in oneShotController, so
 * that Fire runs once per lift and not on each update with the pedal up.
 */
#include "presentation/sound/TurboChargerSound.h"

#include "cars/controller/CarController.h"
#include "engine/core/Json.h"
#include "engine/math/MathFunctions.h"
#include "presentation/sound/PlayerCarSounds.h"

#include <algorithm>

namespace Module::Audio {

namespace {

constexpr float LeastThrottleWhistle = 0.3f;

} // namespace

void TurboChargerSound::SetDoppler() {
    ApplyDoppler({&turboLoop, &oneShot});
}

void TurboChargerSound::OnUpdate() {
    if (!SetCanPlay()) {
        DestroyAll(false);
        return;
    }
    Whistle();
    BlowOff();
}

void TurboChargerSound::Whistle() {
    const float ratio = res->clipsValue;
    const float pitch = res->highOn.Pitch(ratio) * pitchMultiplier;
    if (!turboLoop) {
        if (turboLoopClip) {
            turboLoop = &Add(turboLoopClip.Get(), chargerVolCurve.Evaluate(ratio) * masterVolume, pitch, true,
                             audioMixer.Get());
            turboLoop->SetSpatialBlend(1.0f);
        }
        // The update that makes the loop leaves it at the plain curve volume; throttle scaling
        // starts with the next one.
        return;
    }
    // A pressed pedal at 0.1 still counts as 0.3. After the release the share is turned round, so
    // an input value of 0.4 gives 0.6.
    const float throttle =
        res->gasPedalPressing ? std::clamp(res->gasPedalValue, LeastThrottleWhistle, 1.0f) : 1.0f - res->gasPedalValue;
    // A crash mutes the loop but keeps the source, so the whistle returns without being made
    // again.
    turboLoop->SetVolume(res->car->IsCrashing() ? 0.0f : chargerVolCurve.Evaluate(ratio) * masterVolume * throttle);
    turboLoop->SetPitch(pitch);
}

void TurboChargerSound::BlowOff() {
    // Returning here leaves oneShotController as it was, so a pedal lifted during the collision
    // fires the blow-off on the first update after it.
    if (res->car->HasCollision()) {
        Remove(oneShot);
        return;
    }
    // A gear change counts as a lift even with the pedal held down.
    if (res->gasPedalPressing && !res->isShifting) {
        oneShotController = 1;
    } else {
        if (oneShotController == 1) {
            Fire();
        }
        oneShotController = 0;
    }
    RemoveIfStopped(oneShot);
}

void TurboChargerSound::Fire() {
    const float ratio = res->clipsValue;
    const float volume = oneShotVolCurve.Evaluate(ratio) * masterVolume;
    const float pitch = oneShotPitchCurve.Evaluate(ratio);
    // The comparison is strict: at the default threshold a ratio of exactly 0.8 gives the short
    // shot.
    const bool longShot = ratio > longShotTreshold;
    if (oneShot) {
        oneShot->SetVolume(volume);
        oneShot->SetPitch(pitch);
        oneShot->SetClip(longShot ? longShotClip.Get() : shortShotClip.Get());
        oneShot->Play();
        return;
    }
    engine::AudioClip* clip = longShot && !res->isShifting ? longShotClip.Get() : shortShotClip.Get();
    oneShot = &Add(clip, volume, pitch, false, audioMixer.Get());
    oneShot->SetSpatialBlend(1.0f);
}

void TurboChargerSound::DestroyAll(bool dontDestroyIfPlaying) {
    (void)dontDestroyIfPlaying;
    Remove(turboLoop);
    Remove(oneShot);
}

void TurboChargerSound::Deserialize(const engine::Json& data) {
    CarSoundPart::Deserialize(data);
    audioMixer = ReadGroup(data, "audioMixer");
    turboLoopClip = ReadClip(data, "turboLoopClip");
    pitchMultiplier = engine::JsonValue(data, "pitchMultiplier", pitchMultiplier);
    ReadCurve(data, "chargerVolCurve", chargerVolCurve);
    shortShotClip = ReadClip(data, "shortShotClip");
    longShotTreshold = engine::JsonValue(data, "longShotTreshold", longShotTreshold);
    longShotClip = ReadClip(data, "longShotClip");
    ReadCurve(data, "oneShotVolCurve", oneShotVolCurve);
    ReadCurve(data, "oneShotPitchCurve", oneShotPitchCurve);
}

} // namespace Module::Audio
