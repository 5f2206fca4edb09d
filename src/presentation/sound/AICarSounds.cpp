/*
 * Drives a single looped engine source from the car's engine speed and its distance to the player.
 * Each update refreshes the distance flag, then either maps the RPM to a clip position and plays
 * the high layer or tears the source down once. The source is made on demand and removed when too
 * quiet, so code touching it must allow for an empty slot.
 */
#include "presentation/sound/AICarSounds.h"

#include "cars/controller/CarController.h"
#include "cars/modules/AI.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "presentation/sound/Sound.h"

namespace Module::Audio {

namespace {

constexpr float EnableSetUpSeconds = 0.05f;

} // namespace

void AICarSounds::Initialize(Cars::CarController& owner) {
    CarSound::Initialize(owner);
    dopplerLevel = 1.0f;
}

void AICarSounds::SetDoppler(float doppler) {
    CarSound::SetDoppler(doppler);
    // The base call only stores the values; a live source needs them pushed, while a later one
    // gets them in AddSource.
    if (highOn.source) {
        highOn.source->SetDopplerLevel(dopplerLevel);
        highOn.source->SetSpatialBlend(spatialBlend);
    }
}

void AICarSounds::OnUpdate(float deltaTime) {
    (void)deltaTime;
    // Set before CanPlay, which reads it. A car without an AI module counts as far away and stays
    // silent.
    isNearToCamera = car && car->ai && car->ai->distanceToPlayer < distanceLimit;
    if (CanPlay()) {
        alreadyDestroyed = false;
        currentRPM = feed != nullptr ? feed->RPM : currentRPM;
        const Cars::CarReading& reading = car->Reading();
        // With at most one wheel down, or while recovering, the last position is held. Otherwise
        // 3500 RPM of a 7000 limit gives 0.5.
        if (reading.groundedWheels > 1 && !reading.recovering) {
            clipsValue = currentRPM / maxRPMLimit;
        }
        PlayHighLayer();
        return;
    }
    // The flag limits the teardown to the first silent update; CanPlay turning true arms it again.
    if (!alreadyDestroyed) {
        clipsValue = 0.0f;
        DestroyAll();
        alreadyDestroyed = true;
    }
}

void AICarSounds::PlayHighLayer() {
    if (!highOn.clip) {
        return;
    }
    const float volume = highOn.Volume(clipsValue);
    if (volume <= optimisationLevel) {
        RemoveSource(highOn.source);
        return;
    }
    const float pitch = highOn.Pitch(clipsValue) * pitchMultiplier;
    if (!highOn.source) {
        highOn.source = &AddSource(highOn.clip.Get(), volume, pitch, true, audioMixer.Get());
        return;
    }
    // In reverse, an existing source keeps its last volume and pitch.
    if (!car->Reading().reversing) {
        highOn.source->SetVolume(volume);
        highOn.source->SetPitch(pitch);
    }
}

void AICarSounds::DestroyAll() {
    RemoveSource(highOn.source);
}

void AICarSounds::OnEnable() {
    SetUpAfterEnabling().Forget();
}

void AICarSounds::OnDisable() {
    DestroyAll();
}

engine::Task<void> AICarSounds::SetUpAfterEnabling() {
    try {
        // Destroying the object cancels the wait, and the task then ends without touching the
        // component.
        co_await engine::Delay(EnableSetUpSeconds, engine::DelayType::Scaled,
                               GetSceneObject().GetCancellationTokenOnDestroy());
    } catch (const engine::OperationCanceledException&) {
        co_return;
    }
    if (!highOn.source && car) {
        Initialize(*car);
    }
}

void AICarSounds::Deserialize(const engine::Json& data) {
    CarSound::Deserialize(data);
    distanceLimit = engine::JsonValue(data, "distanceLimit", distanceLimit);
    engineIdle.Read(data, "idleClip", "idle");
    lowOn.Read(data, "lowOnClip", "low");
    medOn.Read(data, "medOnClip", "med");
    highOn.Read(data, "highOnClip", "high");
}

} // namespace Module::Audio
