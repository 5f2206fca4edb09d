/*
 * Copies the state of the car, its visuals and one wheel into plain structs, so the effects can be
 * steered from values alone.
 */
#include "presentation/car/CarParticleFrame.h"

#include "cars/controller/CarController.h"
#include "cars/wheels/Wheel.h"
#include "cars/wheels/Wheels.h"
#include "presentation/car/Visuals.h"

namespace Module::Cars {

namespace {

// The wheels' skid total that counts as a full skid for the dust's sinking.
constexpr float DriftZoneSkidThreshold = 10.0f;
// Used outside drift zones, where a full skid takes four times the total.
constexpr float SkidThreshold = 40.0f;

} // namespace

CarParticleFrame ReadParticleFrame(const CarController& car, const Visuals* visuals) {
    const CarReading& reading = car.Reading();
    CarParticleFrame frame;
    frame.movingBackwards = car.IsMovingReverseDir();
    frame.reverseInput = reading.reversing;
    frame.yawRate = reading.angularVelocityY;
    frame.inDriftZone = car.inDriftZone;
    frame.speedFactor = reading.speedFactor;
    frame.player = car.IsPlayer();
    frame.onGround = car.AnyOnGround();
    frame.burnoutFactor = reading.burnoutFactor;
    if (const Wheels* wheels = car.wheels.Get()) {
        frame.skidIntensity = wheels->GetSkidIntensity(car.inDriftZone ? DriftZoneSkidThreshold : SkidThreshold);
    }
    frame.slideAmount = reading.slideAmount;
    frame.road = reading.road;
    // Without visuals the defaults stay: the particle factor is then 0, which brings the tyre
    // spray's rate to zero.
    if (visuals) {
        frame.visualsReversing = visuals->reversing;
        frame.particleFactor = visuals->particleFactor;
        frame.manualRevRunning = visuals->manualRevRunning;
    }
    return frame;
}

WheelParticleFrame ReadWheelFrame(const Wheel& wheel) {
    // The order has to match WheelParticleFrame's fields, since the braces fill them by position.
    return {wheel.roadTag, wheel.IsSkidding(), wheel.SkidInstensity()};
}

} // namespace Module::Cars
