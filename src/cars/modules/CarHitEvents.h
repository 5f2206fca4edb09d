#pragma once

#include "cars/controller/CarController.h"

namespace Module::Cars {

// The car events that cut a bonus short: a barrier hit, a crash and a recovery.
class CarHitEvents {
public:
    template <typename T> static void Add(CarController& car, T* target, void (T::*handler)()) {
        car.OnCollidedBarrier.Add(target, handler);
        car.OnCarCrash.Add(target, handler);
        car.OnCarRecovering.Add(target, handler);
    }

    template <typename T> static void Remove(CarController& car, T* target, void (T::*handler)()) {
        car.OnCollidedBarrier.Remove(target, handler);
        car.OnCarCrash.Remove(target, handler);
        car.OnCarRecovering.Remove(target, handler);
    }
};

} // namespace Module::Cars
