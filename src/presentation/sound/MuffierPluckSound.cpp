/*
 * Runs a small state machine that turns letting go of the pedals into a short burst of looped
 * pops. Each update derives a level from the RPM ratio, lets Arm move the state, and then lets Pop
 * make, adjust or remove the loop. The loop ends through a delayed call or as soon as the level
 * falls too low. Arm has to run before Pop, so that a release is heard in the same update.
 */
#include "presentation/sound/MuffierPluckSound.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Inputs.h"
#include "engine/core/Json.h"
#include "engine/tween/Tweens.h"
#include "presentation/sound/PlayerCarSounds.h"
#include "presentation/sound/Sound.h"

#include <cmath>

namespace Module::Audio {

namespace {

constexpr int Idle = 0;
constexpr int Armed = 1;
constexpr int Firing = 2;
// A slide this heavy, or the brake, holds the pops longest.
constexpr float HeavySlide = 0.9f;
constexpr float LongPops = 0.6f;
constexpr float ShortestPops = 0.15f;
constexpr float LongestPops = 0.4f;

} // namespace

void MuffierPluckSound::SetDoppler() {
    if (offLoop) {
        offLoop->SetDopplerLevel(res->dopplerLevel);
    }
}

void MuffierPluckSound::OnUpdate() {
    if (!SetCanPlay()) {
        // DestroyAll runs once per silent spell. Repeating it would keep clearing IsPlaying, which
        // other instances share.
        if (!alreadyDestroyed) {
            DestroyAll(false);
            alreadyDestroyed = true;
        }
        return;
    }
    alreadyDestroyed = false;
    // Taken straight from the feed, without the set's flutter: 4500 RPM under a limit of 9000
    // reads the curves at 0.5.
    clipsValue = res->feed->RPM / res->maxRPMLimit;
    const float level = mufflerOffVolCurve.Evaluate(clipsValue) * masterVolume;
    Arm(level);
    Pop(level);
}

void MuffierPluckSound::Arm(float level) {
    const bool braking = res->car->inputs && res->car->inputs->brakePressed;
    // Throttle does not count during a shift, so a gear change with the pedal held also releases
    // an armed exhaust and can fire it.
    if (braking || (res->gasPedalPressing && !res->isShifting)) {
        oneShotController = Armed;
    } else if (oneShotController == Armed) {
        oneShotController = level > Level ? Firing : Idle;
    }
}

void MuffierPluckSound::Pop(float level) {
    if (level <= Level) {
        IsPlaying = false;
        Remove(offLoop);
        return;
    }
    // Pressing a pedal again during a burst arms the state, so the running loop keeps its last
    // pitch and volume until its timed removal.
    if (oneShotController != Firing) {
        return;
    }
    if (!offLoop) {
        const bool braking = res->car->inputs && res->car->inputs->brakePressed;
        // The length is drawn once per loop: a slide of 0.95 in either direction gives 0.6 s, a
        // light one without the brake between 0.15 and 0.4 s.
        _playTime = std::abs(res->car->Reading().slideAmount) > HeavySlide || braking
                        ? LongPops
                        : res->random.Range(ShortestPops, LongestPops);
        MakeLoop(level);
        return;
    }
    offLoop->SetPitch(offPitchCurve.Evaluate(clipsValue) * pitchOffMultiplier);
    offLoop->SetVolume(level);
}

void MuffierPluckSound::MakeLoop(float level) {
    if (offClips.empty()) {
        return;
    }
    IsPlaying = true;
    const auto pick = static_cast<std::size_t>(res->random.Range(0, static_cast<int>(offClips.size())));
    offLoop = &Add(offClips[pick].Get(), level, offPitchCurve.Evaluate(clipsValue) * pitchOffMultiplier, true,
                   audioMixer.Get());
    offLoop->SetSpatialBlend(1.0f);
    // A loop dropped for a low level leaves its delayed call pending. If the level recovers first,
    // the new loop is ended by that same call, and no second one is scheduled.
    if (destroyingOffLoop) {
        return;
    }
    destroyingOffLoop = true;
    engine::Tweens::DelayedCall(
        _playTime, [this] { RemoveLoop(); }, true)
        .SetTarget(*this);
}

void MuffierPluckSound::RemoveLoop() {
    // Back to idle, so another burst needs a pedal to be pressed and released again.
    oneShotController = Idle;
    Remove(offLoop);
    IsPlaying = false;
    destroyingOffLoop = false;
}

void MuffierPluckSound::DestroyAll(bool dontDestroyIfPlaying) {
    (void)dontDestroyIfPlaying;
    IsPlaying = false;
    Remove(offLoop);
    Remove(onLoop);
}

void MuffierPluckSound::Deserialize(const engine::Json& data) {
    CarSoundPart::Deserialize(data);
    audioMixer = ReadGroup(data, "audioMixer");
    pitchOffMultiplier = engine::JsonValue(data, "pitchOffMultiplier", pitchOffMultiplier);
    ReadCurve(data, "mufflerOffVolCurve", mufflerOffVolCurve);
    ReadCurve(data, "offPitchCurve", offPitchCurve);
    offClips = ReadClips(data, "offClips");
    playTime = engine::JsonValue(data, "playTime", playTime);
}

} // namespace Module::Audio
