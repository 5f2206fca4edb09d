#pragma once

#include "cars/modules/SubModule.h"
#include "data/records/PlayerSettingsData.h"

namespace Module::Cars {

// The car's sound module (race presentation): engine, tyres, collisions and turbo. The race presentation installs
// its own through CarPresentationServices; this one is silent.
class Sound : public SubModule {
public:
    bool gasPedalPressing = false;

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
};

} // namespace Module::Cars
