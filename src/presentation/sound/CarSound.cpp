/*
 * Holds the state and source handling that car sound sets share. Initialize must succeed before
 * CanPlay can be true; after that, derived sets create sources through AddSource and drop them
 * through RemoveSource. Disabling or pausing calls the derived DestroyAll, and resuming only
 * clears the flag, leaving the sources to later updates.
 */
#include "presentation/sound/CarSound.h"

#include "cars/controller/CarController.h"
#include "cars/modules/Engine.h"
#include "cars/race/CarRacer.h"
#include "engine/audio/AudioMixer.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"

namespace Module::Audio {

bool CarSound::CanPlay() const {
    return car && ready && !paused && IsEnabled() && isNearToCamera;
}

void CarSound::Initialize(Cars::CarController& owner) {
    // A repeated call must stop here, or the upgrade bonus below would be added to the pitch
    // again. An inactive set stays unready and can be initialized later.
    if (ready || !IsActiveAndEnabled()) {
        return;
    }
    car = &owner;
    if (const Core::CarRacer* racer = owner.RacerData()) {
        // Each upgrade level adds a tenth: level 3 raises a multiplier of 1.0 to 1.3.
        pitchMultiplier += 0.1f * static_cast<float>(racer->carUpgradeLevel);
    }
    dopplerLevel = 1.0f;
    spatialBlend = 1.0f;
    clipsValue = 0.0f;
    // The owner's engine must already exist, as its RPM limits are read without a check.
    maxRPMLimit = owner.engine->maxRPM;
    currentRPM = owner.engine->minRPM;
    ready = true;
}

void CarSound::SetDoppler(float doppler) {
    // Only stored for sources made later; derived sets pass it to the live ones.
    dopplerLevel = doppler;
    spatialBlend = 1.0f;
}

void CarSound::SetActive(bool active) {
    SetEnabled(active);
    if (!IsEnabled()) {
        DestroyAll();
    }
}

void CarSound::Pause(bool pause) {
    // Repeating the current state does nothing, so DestroyAll runs only on the change to paused.
    if (pause == paused) {
        return;
    }
    paused = pause;
    if (pause) {
        DestroyAll();
    }
}

engine::AudioSource& CarSound::AddSource(engine::AudioClip* clip, float volume, float pitch, bool loop,
                                         engine::AudioMixerGroup* group, engine::SceneObject* owner) {
    engine::AudioSource& source = (owner != nullptr ? *owner : GetSceneObject()).AddComponent<engine::AudioSource>();
    // Playback starts with the explicit Play below, once the clip, levels and routing are all set.
    source.SetPlayOnAwake(false);
    source.SetRolloffMode(audioRolloffMode);
    source.SetSpatialBlend(spatialBlend);
    source.SetDopplerLevel(dopplerLevel);
    source.SetMinDistance(minDistance);
    source.SetMaxDistance(maxDistance);
    source.SetVolume(volume);
    source.SetPitch(pitch);
    source.SetLoop(loop);
    source.SetClip(clip);
    source.SetOutputAudioMixerGroup(group);
    source.Play();
    return source;
}

void CarSound::RemoveSource(engine::Ref<engine::AudioSource>& source) {
    if (engine::AudioSource* existing = source.Get()) {
        existing->Stop();
        engine::Destroy(existing);
    }
    // Cleared even if the source was already gone, so the caller's slot ends empty in both cases.
    source = nullptr;
}

void CarSound::Deserialize(const engine::Json& data) {
    if (const auto group = data.find("audioMixer"); group != data.end()) {
        audioMixer = engine::AudioMixer::LoadGroup(*group);
    }
    minDistance = engine::JsonValue(data, "minDistance", minDistance);
    maxDistance = engine::JsonValue(data, "maxDistance", maxDistance);
    pitchMultiplier = engine::JsonValue(data, "pitchMultiplier", pitchMultiplier);
    engineVolume = engine::JsonValue(data, "engineVolume", engineVolume);
}

} // namespace Module::Audio
