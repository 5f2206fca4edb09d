#pragma once

#include "cars/modules/SubModule.h"
#include "cars/race/ManualRevStatus.h"
#include "engine/math/AnimationCurve.h"
#include "foundation/input/CarControls.h"

#include <memory>

namespace Module::Cars {

class ControlsSource;
struct ControlsRecording;

// What drives the car, as the four values every other module reads: throttle, brake, steering and the handbrake.
// Each frame it takes one controls value, from the player's source (the input layer, or a script or recording put
// in its place) or from the autopilot, and runs it through the same steps: the player's controls get the assists
// blended in, every car the turbo hold, the clamps and the handbrake. It also steers the front wheels, notices when
// the player wants to reverse, drives the brake lights and derives the steering pull of worn tyres and drivetrain.
// Data: {"maxSteeringAngle", "handbrakeDuration", "steeringCurve"}.
class Inputs : public SubModule {
public:
    // A throttle or brake value counts as pressed from here.
    static constexpr float INPUT_TRESHOLD = 0.05f;

    // Wheel angle in degrees at full steering.
    float maxSteeringAngle = 21.4f;
    // The steering scale by SpeedFactor: 1 at rest, 0.12 at top speed.
    engine::AnimationCurve steeringCurve{engine::Keyframe(0.0f, 1.0f), engine::Keyframe(1.0f, 0.12f)};
    float steerAngle = 0.0f;
    float accelRaw = 0.0f;
    float steerRaw = 0.0f;
    float accelInput = 0.0f;
    float brakeInput = 0.0f;
    float steeringInput = 0.0f;
    bool gasPressed = false;
    bool brakePressed = false;
    bool fwdBraking = false;
    bool reverseBraking = false;
    bool isReversing = false;
    float userSteeringInput = 0.0f;
    float userAccelInput = 0.0f;
    bool isBraking = false;
    bool stopLightsOn = false;
    // Seconds the automatic handbrake stays on; recomputed every frame from the road.
    float handbrakeDuration = 1.0f;
    // 1 while a manual-rev start forces full throttle.
    float manualRevInput = 0.0f;
    float _handbrakeDuration = 1.0f;
    // The steering pull of car wear; read by the body motion.
    float conditionLoseSteeringSide = 0.0f;
    float conditionLoseSteering = 0.0f;
    bool HandbrakePressed = false;
    bool HandbrakeActive = false;
    // Holds the throttle at full while the turbo runs and fades after it.
    float TurboInput = 0.0f;
    float lastHandbrakeTime = 0.0f;
    float userBrakeInput = 0.0f;
    // Seconds the brake has been held at standstill.
    float reverseTimer = 0.0f;
    // The steering scale of drift race types.
    float driftTypeMult = 1.0f;
    float steeringInputTime = 0.0f;
    bool checkHandbrake = false;
    bool setted = false;
    float speed = 0.0f;
    bool wasMovingReverseDir = false;

    Inputs();
    ~Inputs() override;

    void Initialize(CarController* owner) override;
    void SetEnabled(bool enable) override;
    void Update(float deltaTime) override;
    void Clear() override;
    void Deserialize(const engine::Json& data) override;

    // Full throttle for 3 s after a successful manual-rev start, 2 s after a failed one; not with auto throttle.
    void SetManualRevStatus(Core::ManualRevStatus status);
    // The player's live car with the automatic handbrake off.
    bool HandbrakeManual() const;
    bool HandbrakeManualActive() const { return HandbrakeManual() && HandbrakeActive; }
    float GetSteeringInput() const;
    bool NoThrottle() const { return !gasPressed && !brakePressed; }

    // Where the player's controls come from; the input layer unless replaced.
    void SetControlsSource(std::unique_ptr<ControlsSource> source);
    // From now on each frame's controls from the player's source are added to the recording; null stops.
    void RecordInto(ControlsRecording* into) { recording = into; }
    // The controls this frame's update took.
    const CarControls& Controls() const { return controls; }
    // The player's source holds the gas for a manual-rev start this frame.
    bool RevGasHeld() const;

private:
    // The inputs of this frame, from the player's source or the autopilot.
    void FormInputs(float t, float deltaTime);
    CarControls AutopilotControls() const;
    bool SlowingDownAfterFinish() const;
    void TakeAutopilotControls(const CarControls& taken);
    void TakePlayerControls(const CarControls& taken);
    void UpdateHandbrake(float t);
    void CheckReverse(float deltaTime);
    // The pull of the worse of tyres and drivetrain.
    void ApplyWearPull();

    std::unique_ptr<ControlsSource> source;
    ControlsRecording* recording = nullptr;
    CarControls controls;
};

} // namespace Module::Cars
