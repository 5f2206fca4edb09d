#pragma once

#include "engine/math/Vector3.h"
#include "presentation/sound/CarSound.h"
#include "presentation/sound/EngineLayer.h"

#include <vector>

namespace Module::Audio {

class CollisionSound;
class HandbrakeSound;
class ICarSound;
class NitroSound;

// The player car's sound set: five engine layers (released throttle, idle, low, medium, high) cross-faded over the
// RPM ratio, with a flutter on throttle and the bumps of the car's fall and landing, and the sound parts among its
// children: the continuous ones every update, the collision, nitro and handbrake ones on their events. Data:
// CarSound's, and per layer "<layer>Clip", "<layer>VolCurve", "<layer>PitchCurve" for off, idle, lowOn/low, medOn/med
// and highOn/high.
class PlayerCarSounds : public CarSound {
public:
    static constexpr const char* TypeName = "PlayerCarSounds";
    static constexpr const char* EngineVolumeName = "engine_volume";
    // The engine group's level in the first-person view.
    static constexpr float FpsEngineVolume = 1.1f;

    float deltaY = 0.0f;
    float orgClipsValue = 0.0f;
    engine::Vector3 prevVel;
    // "engine_volume" as read at set-up.
    float engineLevel = 0.0f;
    std::vector<ICarSound*> sounds;
    engine::Ref<CollisionSound> collisionSounds;
    engine::Ref<NitroSound> nitroSound;
    engine::Ref<HandbrakeSound> handbrakeSound;
    EngineLayer off;
    EngineLayer engineIdle;
    EngineLayer lowOn;
    EngineLayer medOn;
    EngineLayer highOn;
    float currentSpeed = 0.0f;
    bool isReversing = false;
    bool isTutorial = false;

    void Initialize(Cars::CarController& owner) override;
    void SetDoppler(float doppler) override;
    void PlayCollisionSound(float volume) override;
    // The turbo's mix at once and the nitro shot 0.1 s later (real time).
    void OnTurboPresed() override;
    void OnHandbrakePressed() override;
    void OnCameraAngleChanged(CameraAngle angle) override;
    void OnUpdate(float deltaTime) override;
    void DestroyAll() override;

    void Deserialize(const engine::Json& data) override;

private:
    // The part of that type among the children, set up with this set.
    template <typename Part> Part* FindPart();
    void TakeCarState();
    void ModulateRatio();
    void RampFactors(float deltaTime);
    void PlayLayers();
    // A layer audible above the optimisation level: made (and left alone this update) or set to volume and pitch.
    void PlayLayer(EngineLayer& layer, float level, float pitch, float pitchFactorAtCreation, bool removable);
    engine::AudioSource& MakeLayerSource(const EngineLayer& layer, float pitchFactor);
};

} // namespace Module::Audio
