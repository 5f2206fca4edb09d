#pragma once

#include "data/records/PlayerSettingsData.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioRolloffMode.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Random.h"

#include <cstdint>

namespace engine {
class AudioClip;
class AudioSource;
class SceneObject;
} // namespace engine

namespace Module::Cars {
class CarController;
}

namespace Module::Audio {

class Sound;

// A car's sound set: a component on its own object riding on the car, fed every frame by the car's sound module.
// It may sound only while set up, not paused, enabled and near the camera; when it may not, its sources go, once.
// Data: "audioMixer" ({"mixer", "group"}), "minDistance", "maxDistance", "pitchMultiplier", "engineVolume".
class CarSound : public engine::Component {
public:
    // Volume below which an engine layer's source is removed, shared by every set.
    static inline float optimisationLevel = 0.1f;
    static constexpr std::uint32_t RandomSeed = 0x50a4d5e7u;

    bool isNearToCamera = true;
    bool alreadyDestroyed = false;
    float clipsValue = 1.0f;
    float currentRPM = 0.0f;
    float engineVolume = 1.0f;
    float _engineVolume = 1.0f;
    engine::Ref<engine::AudioMixerGroup> audioMixer;
    float maxRPMLimit = 7000.0f;
    float dopplerLevel = 1.0f;
    float spatialBlend = 1.0f;
    float pitchMultiplier = 1.0f;
    float _pitchMultiplier = 1.0f;
    engine::AudioRolloffMode audioRolloffMode = engine::AudioRolloffMode::Custom;
    float minDistance = 1.0f;
    float maxDistance = 50.0f;
    engine::Ref<Cars::CarController> car;
    bool paused = false;
    bool ready = false;
    bool turboState = false;
    float turboFactor = 0.0f;
    float skidAmount = 0.0f;
    float speedFactor = 0.0f;
    bool gasPedalPressing = false;
    float gasPedalValue = 0.0f;
    bool isShifting = false;
    float TopSpeed = 100.0f;
    // The car's sound module that feeds the set; it outlives the set.
    const Sound* feed = nullptr;
    // The set's and its parts' draws (flutter, pitches): a stream of their own, so sound never moves what the
    // other effects draw.
    engine::Random random{RandomSeed};

    // The car exists, the set is ready, not paused, enabled and near the camera.
    bool CanPlay() const;

    virtual void Initialize(Cars::CarController& owner);
    virtual void SetDoppler(float doppler);
    virtual void OnFixedUpdate() {}
    virtual void PlayCollisionSound(float volume) { (void)volume; }
    virtual void OnTurboPresed() {}
    virtual void OnHandbrakePressed() {}
    virtual void OnCameraAngleChanged(CameraAngle angle) { (void)angle; }
    virtual void OnUpdate(float deltaTime) = 0;
    // Removes the set's sources.
    virtual void DestroyAll() = 0;

    // Enables or disables the component; disabled, it removes its sources.
    void SetActive(bool active);
    // Pausing removes the sources; resuming lets the next updates make them again.
    void Pause(bool pause);

    // A looped or one-shot source on the owner (the set's object when null) with the set's rolloff, distances,
    // spatial blend and doppler level, routed to the group and playing.
    engine::AudioSource& AddSource(engine::AudioClip* clip, float volume, float pitch, bool loop,
                                   engine::AudioMixerGroup* group, engine::SceneObject* owner = nullptr);
    // Destroys the source and forgets it.
    static void RemoveSource(engine::Ref<engine::AudioSource>& source);

    void Deserialize(const engine::Json& data) override;
};

} // namespace Module::Audio
