#pragma once

#include "cars/presentation/CarSoundSeam.h"
#include "engine/core/Object.h"

namespace engine {
class SceneObject;
}

namespace Module::Audio {

class CarSound;

// A car's sound module: makes the car's sound set from its template (the car's own for the player, the rivals'
// shared one), feeds it the engine and driving state every frame and passes the car's sound events on. It owns the
// set's object: destroying the set or the module leaves no set behind.
class Sound : public Cars::CarSoundSeam {
public:
    float driftSoundIntensity = 18.0f;
    CarSound* soundModule = nullptr;
    float RPM = 1800.0f;
    float speed = 0.0f;
    bool gasPedalPressing = false;
    bool isShifting = false;

    ~Sound() override;

    void Initialize(Cars::CarController* owner) override;
    void SetEnabled(bool enable) override;
    void SetActive(bool active) override;
    bool CanPlay() const;
    float RPMRate() const override;
    void Update(float deltaTime) override;
    void FixedUpdate(float deltaTime) override;
    void IntoStarted() override;
    void IntroComplete() override;
    void IntroUpdate(float deltaTime) override;
    void SetManualRevStatus(bool status, float deltaTime) override;
    void ReplayFixedUpdate(const Cars::Snapshot& snapshot) override;
    float Speed() const override { return speed; }
    void PlayCarCollision(float volume) override;
    void OnTurboPressed(int level) override;
    void OnTurboEnd() override;
    void OnHandbrakePressed() override;
    void SetPaused(bool paused) override;
    void OnCameraAngleChanged(CameraAngle angle) override;
    void Destroy() override;
    void Clear() override;

private:
    // The set from the car's template, or the one among a scene car's children.
    CarSound* CreateSet();
    bool CanForward() const;
    float SkidAmount() const;

    engine::Ref<engine::SceneObject> setObject;
};

} // namespace Module::Audio
