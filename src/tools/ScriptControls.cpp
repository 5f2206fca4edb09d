/*
 * Samples the drive script at the elapsed game time and derives button states from its analogue
 * pedals and steering.
 */
#include "tools/ScriptControls.h"

#include "cars/modules/Inputs.h"
#include "engine/time/Time.h"

namespace Module::Cars {

namespace {

// Gives only the sign: 0.2 becomes 1, and 0 stays 0.
float Direction(float value) {
    return value < 0.0f ? -1.0f : (value > 0.0f ? 1.0f : 0.0f);
}

} // namespace

CarControls ScriptControls::Next() {
    const DriveCommand command = script.At(static_cast<float>(engine::Time::GameTime() - startTime));
    CarControls controls;
    controls.throttle = command.throttle;
    controls.brake = command.brake;
    controls.steer = command.steer;
    controls.handbrake = command.handbrake;
    controls.brakePressed = command.brake >= Inputs::INPUT_TRESHOLD;
    // The brake wins: with both pedals at 1, gas counts as released and throttleRaw becomes -1.
    controls.gasPressed = !controls.brakePressed && command.throttle >= Inputs::INPUT_TRESHOLD;
    controls.throttleRaw = controls.gasPressed ? 1.0f : (controls.brakePressed ? -1.0f : 0.0f);
    controls.steerRaw = Direction(command.steer);
    return controls;
}

} // namespace Module::Cars
