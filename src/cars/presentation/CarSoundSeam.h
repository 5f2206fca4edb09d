#pragma once

#include "cars/modules/SubModule.h"
#include "cars/wheels/Snapshot.h"
#include "data/records/PlayerSettingsData.h"

namespace Module::Cars {

// What a car asks of its sound module (engine, tyres, collisions and turbo): the race presentation's car sound
// implements it and installs it through CarPresentationServices; without one the car is silent.
class CarSoundSeam : public SubModule {
public:
    // Feeds the engine sound during the intro.
    virtual void IntroUpdate(float deltaTime) { (void)deltaTime; }
    // The player's Doppler effect on at the intro's start, off at its end.
    virtual void IntoStarted() {}
    virtual void IntroComplete() {}
    virtual void SetPaused(bool paused) { (void)paused; }
    // Switches the car's sounds on or off (the sound-effects setting).
    virtual void SetActive(bool active) { (void)active; }
    virtual void OnCameraAngleChanged(CameraAngle angle) { (void)angle; }
    // Destroys the car's sound set.
    virtual void Destroy() {}
    virtual void PlayCarCollision(float volume) { (void)volume; }
    virtual void OnTurboPressed(int level) { (void)level; }
    virtual void OnTurboEnd() {}
    // The manual handbrake went down.
    virtual void OnHandbrakePressed() {}
    // The start line's manual-rev control, every frame it runs: the screech swells while status is true.
    virtual void SetManualRevStatus(bool status, float deltaTime) {
        (void)status;
        (void)deltaTime;
    }
    // Feeds the engine sound from a recorded state, every physics step of a replayed car.
    virtual void ReplayFixedUpdate(const Snapshot& snapshot) { (void)snapshot; }
    // The speed the sound set is fed (m/s); the race recorder reads it. 0 without a sound set.
    virtual float Speed() const { return 0.0f; }
    // The engine sound's RPM over its limit, 0..1, which the speedometer shows; 0 without a sound set.
    virtual float RPMRate() const { return 0.0f; }
};

} // namespace Module::Cars
