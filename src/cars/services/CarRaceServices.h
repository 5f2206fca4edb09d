#pragma once

#include "data/services/ServiceSlot.h"

namespace Module::Cars {
class Car;
}

// What the car catalogue asks of the race core.
class CarRaceServices : public ServiceSlot<CarRaceServices> {
public:
    virtual ~CarRaceServices() = default;

    // The catalogue car of the player's current racer; null when there is no racer or it has no car.
    virtual const Module::Cars::Car* PlayerCar() { return nullptr; }
};
