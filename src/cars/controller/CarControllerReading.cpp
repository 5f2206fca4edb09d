// The car's reading for presentation: copied from the modules where presentation ticks in the frame.

#include "cars/controller/CarController.h"
#include "cars/modules/Engine.h"
#include "cars/modules/Inputs.h"
#include "cars/modules/SkidCalculus.h"
#include "cars/wheels/Wheels.h"

namespace Module::Cars {

void CarController::ReadCar() {
    reading.speedFactor = SpeedFactor;
    reading.particleFactor = ParticleFactor;
    reading.turboTimeout = IsTurboTimeout;
    reading.angularVelocityY = angularVelocityY;
    reading.localForwardVelocity = localForwardVelocity;
    reading.manualRevRunning = manualRevRunning;
    reading.slideAmount = skidCalculus->SlideAmount;
    reading.skidTotal = wheels ? wheels->SkidTotal : 0.0f;
    reading.burnoutFactor = wheels ? wheels->BurnoutFactor() : 0.0f;
    reading.pathRate = GetPathRate();
    reading.groundedWheels = wheels ? wheels->GroundedWheels() : 0;
    reading.road = wheels ? wheels->roadTag : RoadTag::Road;
    reading.hasCollision = HasCollision();
    reading.recovering = IsRecovering();
    reading.rpm = engine->RPM();
    reading.gear = engine->currentGear;
    reading.shifting = engine->isShifting;
    reading.turboRunning = IsTurboRunning();
    reading.throttle = inputs->accelInput;
    reading.gasPressed = inputs->gasPressed;
    reading.reversing = inputs->isReversing;
    reading.stopLightsOn = inputs->stopLightsOn;
}

void CarController::ReadCarForSound() {
    ReadCar();
    // Taken once a frame: the engine eases it toward the idle speed as it is read.
    reading.soundRPM = engine->SoundRPM();
}

} // namespace Module::Cars
