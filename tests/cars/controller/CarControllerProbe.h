/*
 * Lets tests reach into a CarController's inner fields. Probe wraps a car, and the accessors
 * return references to the live fields, so a test can set up a state before a tick and read the
 * outcome afterwards. Nothing is copied: a later read shows whatever the car has done since.
 */
#pragma once

#include "cars/controller/CarController.h"

namespace Module::Cars {

// The controller's own parts and bookkeeping (time steps, cached motion, recovery check, contacts, intro torques),
// which the tests prime and read.
struct CarControllerProbe {
    // Borrowed, not owned, so the car must outlive the probe. The probe itself may be a temporary,
    // because the references it returns point into the car.
    CarController& car;

    engine::Ref<engine::Transform>& BodyMeshTransform() { return car.BodyMeshTransform; }
    engine::Ref<engine::Collider>& carCollider() { return car.carCollider; }

    float& referenceDownforce() { return car.referenceDownforce; }
    float& originalRigidMass() { return car.originalRigidMass; }
    bool& ignoreCollisionEffects() { return car.ignoreCollisionEffects; }
    bool& isOffroad() { return car.isOffroad; }
    bool& shouldRecover() { return car.shouldRecover; }
    float& waitForRecoverSeconds() { return car.waitForRecoverSeconds; }
    float& recoverTimeout() { return car.recoverTimeout; }
    float& wrongWayCheckTimer() { return car.wrongWayCheckTimer; }
    float& offroadTimer() { return car.offroadTimer; }
    bool& isCollidingWithCar() { return car.isCollidingWithCar; }
    float& collidingTimer() { return car.collidingTimer; }
    double& collisionForce() { return car.collisionForce; }
    double& crashLimit() { return car.crashLimit; }
    float& collisionVelocity() { return car.collisionVelocity; }
    float& deltaTime() { return car.deltaTime; }
    float& fixedDeltaTime() { return car.fixedDeltaTime; }
    engine::Vector3& _prevLocalVelocity() { return car._prevLocalVelocity; }
    float& localForwardAcceleration() { return car.localForwardAcceleration; }
    engine::Vector3& beforeVelocity() { return car.beforeVelocity; }
    bool& checkHalfPathRate() { return car.checkHalfPathRate; }
    float& introMotorTorque() { return car.introMotorTorque; }
    float& introBrakeTorque() { return car.introBrakeTorque; }
    engine::Vector3& dustPivotOriginalPos() { return car.dustPivotOriginalPos; }
};

// Inline because several test sources can include this header. Tests may call it unqualified: the
// argument's type brings in the Module::Cars namespace.
inline CarControllerProbe Probe(CarController& car) {
    return {car};
}

} // namespace Module::Cars
