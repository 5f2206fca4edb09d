/*
 * Plays a landing one-shot and a looped body shake for the player's car, both shaped by the set's
 * speed factor or the car's slide. Each update first checks that the set may sound and the race
 * has started, removing both sources otherwise. It then compares the wheels' contact with the
 * previous update to detect a landing, and finally refreshes the shake.
 */
#include "presentation/sound/ChasisSounds.h"

#include "cars/controller/CarController.h"
#include "cars/controller/RaceState.h"
#include "engine/math/MathFunctions.h"
#include "presentation/sound/PlayerCarSounds.h"

#include <cmath>

namespace Module::Audio {

namespace {

constexpr float Audible = 0.15f;
constexpr float ShakeFromSpeedFactor = 0.1f;

// a − (b − a) × t × (t − 2), t not clamped.
float OutQuad(float a, float b, float t) {
    return a - (b - a) * t * (t - 2.0f);
}

} // namespace

float ChasisSounds::LandingPitch(float speedFactor) {
    // Faster landings sound higher: a speed factor of 0.5 gives a position of 0.7 and a pitch of
    // 1.11.
    return engine::math::Lerp(0.9f, 1.2f, speedFactor + 0.2f);
}

float ChasisSounds::LandingVolume(float speedFactor) {
    // The curve peaks at 1.0 for a speed factor of 0.2 and falls as speed grows: 0.5 gives about
    // 0.97, and 1 gives about 0.81.
    return OutQuad(0.7f, 1.0f, 1.0f - speedFactor + 0.2f);
}

void ChasisSounds::SetDoppler() {
    ApplyDoppler({&shakeSound, &oneShotSound});
}

void ChasisSounds::OnUpdate() {
    if (!SetCanPlay() || res->car->State() != Cars::RaceState::Started) {
        DestroyAll(false);
        return;
    }
    const bool grounded = res->car->Reading().groundedWheels > 1;
    // Must run before isGrounded is overwritten, since a landing is the change from at most one
    // wheel down to more than one.
    Land(!isGrounded && grounded);
    isGrounded = grounded;
    Shake();
}

void ChasisSounds::Land(bool landed) {
    if (!landed) {
        // Updates without a landing clear away the finished one-shot.
        RemoveIfStopped(oneShotSound);
        return;
    }
    const float pitch = LandingPitch(res->speedFactor);
    const float volume = LandingVolume(res->speedFactor);
    if (!oneShotSound) {
        if (landingClips.empty()) {
            return;
        }
        // The draw comes from the set's own random stream; the empty list was ruled out above.
        const auto pick = static_cast<std::size_t>(res->random.Range(0, static_cast<int>(landingClips.size())));
        oneShotSound = &Add(landingClips[pick].Get(), volume, pitch, false, landingAudioMixer.Get());
        oneShotSound->SetSpatialBlend(1.0f);
    } else if (!oneShotSound->IsPlaying()) {
        oneShotSound->SetPitch(pitch);
        oneShotSound->SetVolume(volume);
        oneShotSound->Play();
    }
}

void ChasisSounds::Shake() {
    slideAmount = std::abs(res->car->Reading().slideAmount);
    const float volume = shakeVolCurve.Evaluate(slideAmount) * masterVolume;
    // The loop is removed, not just turned down, when the car is slow, the shake is too faint or
    // no clip was loaded.
    if (res->speedFactor <= ShakeFromSpeedFactor || volume <= Audible || !shakeClip) {
        Remove(shakeSound);
        return;
    }
    // Clamped for the pitch only; the volume curve above receives the full slide.
    const float slide = engine::math::Clamp01(slideAmount);
    if (!shakeSound) {
        shakeSound = &Add(shakeClip.Get(), volume, 1.0f + 1.5f * slide, true, shakeAudioMixer.Get());
        shakeSound->SetSpatialBlend(1.0f);
        return;
    }
    shakeSound->SetVolume(volume);
    // Pitch runs from 0.8 without slide to 2.3 at a slide of 1 or more.
    shakeSound->SetPitch(0.8f + 1.5f * slide);
}

void ChasisSounds::DestroyAll(bool dontDestroyIfPlaying) {
    (void)dontDestroyIfPlaying;
    // Both sources go even while playing, as the argument is ignored.
    Remove(shakeSound);
    Remove(oneShotSound);
}

void ChasisSounds::Deserialize(const engine::Json& data) {
    CarSoundPart::Deserialize(data);
    shakeAudioMixer = ReadGroup(data, "shakeAudioMixer");
    ReadCurve(data, "shakeVolCurve", shakeVolCurve);
    shakeClip = ReadClip(data, "shakeClip");
    landingAudioMixer = ReadGroup(data, "landingAudioMixer");
    landingClips = ReadClips(data, "landingClips");
}

} // namespace Module::Audio
