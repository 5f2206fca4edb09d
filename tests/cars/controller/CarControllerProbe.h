#pragma once

#include "cars/controller/CarController.h"

namespace Module::Cars {

// The controller's own bookkeeping of its recovery check and contacts, which the tests prime and read.
struct CarControllerProbe {
    CarController& car;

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
};

inline CarControllerProbe Probe(CarController& car) {
    return {car};
}

} // namespace Module::Cars
