#pragma once

#include "cars/modules/SubModule.h"
#include "engine/core/Object.h"
#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"
#include "foundation/input/CarControls.h"

namespace engine {
class Transform;
}

namespace Module::Cars {

// Knows where the road goes: every frame it steers toward the tracker's target and asks for throttle or brake
// toward a desired speed that drops in bends. These are an auto-piloted car's inputs and the player's steering and
// braking help; for rivals it adds the AI driver's offsets. Every physics step it pushes the player's rear axle
// against a spin.
// Data: "brakingIntensity", "steeringIntensity", "cautionAngle", "aiSteeringIntensity", "topSpeed", "grip",
// "AICrashAngle", "orgBrakingIntensity".
class Assists : public SubModule {
public:
    // The player's steering magnitude that suspends the steering help.
    static constexpr float USER_STEERING_TRESHOLD = 0.01f;

    // How much a sharp bend lowers the desired speed.
    float brakingIntensity = 0.35f;
    // The player's steering-help strength.
    float steeringIntensity = 0.025f;
    // Bend angle of full caution, degrees.
    float cautionAngle = 65.0f;
    // The autopilot's steering strength.
    float aiSteeringIntensity = 0.2f;
    // A rival's speed scale, until its change time.
    float AIDesiredSpeedPercent = 1.0f;
    float AIDesiredSpeedPercentChangeTime = 0.0f;
    // Lateral offset of the steering target.
    float sideOffset = 0.0f;
    // A rival's avoidance offset, until its time.
    float AIAngleOffset = 0.0f;
    float AIAvoidCarAngleTime = 0.0f;
    // The side of the spawn point.
    float spawnOffset = 1.0f;
    // Amplitude of the zig-zag offset; 0 for none.
    float AICrashAngle = 0.0f;
    float AccelInput = 0.0f;
    float BrakeInput = 0.0f;
    float SteeringInput = 0.0f;
    // 0..1: the share of the caution angle the bend ahead reaches.
    float cautious = 0.0f;
    float lastUserSteeringTime = 0.0f;
    float currentSteeringSens = 0.0f;
    // A rival's noise seed, 0..100.
    float randomPerlin = 0.0f;
    // The four wheels, in wheel-set order.
    engine::Ref<engine::Transform> FL, FR, RL, RR;
    // Game time + 0.2 s of the last frame with a collision.
    float lastCollision = 0.0f;
    bool willCollide = false;
    float pauseTime = 0.0f;
    bool paused = false;
    // The speed aimed for on a straight, m/s.
    float topSpeed = 32.5f;
    // Anti-spin strength of this step, and its scale.
    float _grip = 0.0f;
    float grip = 0.25f;
    // Speed-zone factor.
    float _tempSpeed = 1.0f;
    bool zigzaging = false;
    // Saved values; 0 when none is saved.
    float orgBrakingIntensity = 0.0f;
    float orgAISteeringIntensity = 0.0f;

    void Initialize(CarController* owner) override;
    // Clears first, then the base rule.
    void SetEnabled(bool enable) override;
    void Update(float deltaTime) override;
    // The anti-spin push of the player's car.
    void FixedUpdate(float deltaTime) override;
    void Clear() override;
    // This frame's results as the controls of an autopilot-driven car: a pedal counts as pressed from the input
    // threshold on, the brake before the throttle.
    CarControls Controls() const;
    void Deserialize(const engine::Json& data) override;

    // The bend braking and caution angle of the scene's track settings, when there are any.
    virtual void DOTrackSettings();
    // Pausing brakes lightly for dur seconds, then holds everything at zero until resumed.
    void Pause(bool pause, float dur);
    // 0..1: how far the heading is from the target's, as a share of angle (0 for a zero angle).
    float GetCautiousOnAngle(float angle) const;
    // A speed zone's factor, only while enabled.
    void SetAssistSpeed(float brakeIntensity);
    void ResetAssistSpeed() { _tempSpeed = 1.0f; }
    void SetDesiredSpeed(float percent, float time);
    void SetAvoidAngle(float angle, float time);
    void SetSideOffset(float amount) { sideOffset = amount; }
    virtual void ResetBrakingIntensity();
    // Drifting hands the steering to the player: the autopilot's strength is 0 while it lasts.
    virtual void ChangeDriftState(bool state);

private:
    float DesiredSpeed();
    void UpdateSteeringSens(float t, float deltaTime);
    void Steer(float t, float& desiredSpeed);
    // The rival's lateral offset of the steering target, from the AI's offsets and its wander.
    engine::Vector3 RivalSideOffset(float t, const engine::Transform& target);
    float SteeringGain() const;
    void ApplySpeed(float desiredSpeed);
    void TakeWheels();
    bool AllWheelsGrounded() const;
    engine::Task<void> ZigZag();
};

} // namespace Module::Cars
