#pragma once

#include "cars/modules/SubModule.h"

namespace Module::Cars {

// Steering help, desired speed, anti-spin and the autopilot: the pedals and steering that drive a car toward its
// tracker's target.
class Assists : public SubModule {
public:
    float AccelInput = 0.0f;
    float BrakeInput = 0.0f;
    float SteeringInput = 0.0f;
    // How far the car points away from the line ahead, 0..1.
    float cautious = 0.0f;
    // The start place's side, for the rivals' offset near the player.
    float spawnOffset = 0.0f;
    float sideOffset = 0.0f;
    bool paused = false;
    float pauseTime = 0.0f;

    // Clears first, then the base rule.
    void SetEnabled(bool enable) override;
    void Clear() override;
    void Pause(bool pause, float dur);
    // The bend braking and caution angle of the scene's track settings.
    virtual void DOTrackSettings() {}
    virtual void ChangeDriftState(bool state) { (void)state; }
    virtual void ResetBrakingIntensity() {}
};

} // namespace Module::Cars
