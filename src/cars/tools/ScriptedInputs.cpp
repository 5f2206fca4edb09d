/*
 * Replays a drive script through the fields that Inputs offers, then steers the wheels. Update
 * samples one command for the current time, and the pedal flags and steering angle are all derived
 * from it.
 */
#include "cars/tools/ScriptedInputs.h"

#include "cars/controller/CarController.h"
#include "cars/wheels/Wheels.h"
#include "engine/time/Time.h"

namespace Module::Cars {

void ScriptedInputs::Update(float deltaTime) {
    (void)deltaTime;
    if (!Inited() || !Enabled() || !car) {
        return;
    }
    // Subtracted as doubles before narrowing, so a long game time costs the script time no
    // precision.
    const DriveCommand command = script.At(static_cast<float>(engine::Time::GameTime() - startTime));
    userAccelInput = accelInput = command.throttle;
    userBrakeInput = brakeInput = command.brake;
    userSteeringInput = steeringInput = command.steer;
    brakePressed = brakeInput >= INPUT_TRESHOLD;
    // The brake wins when both pedals are past the threshold.
    gasPressed = !brakePressed && accelInput >= INPUT_TRESHOLD;
    fwdBraking = brakePressed && !car->IsMovingReverseDir();
    reverseBraking = brakePressed && car->IsMovingReverseDir();
    HandbrakePressed = HandbrakeActive = command.handbrake;
    steerAngle = steeringInput * steeringCurve.Evaluate(car->SpeedFactor) * maxSteeringAngle;
    if (Wheels* set = car->wheels.Get()) {
        set->Steer(steerAngle);
    }
}

} // namespace Module::Cars
