#pragma once

#include "engine/core/Component.h"

#include <cstdint>

namespace Module::Cars {
class Car;
class CarController;
} // namespace Module::Cars

namespace Module::Core {

// The garage turntable (its object carries the tag "Respawn") as the game manager uses it: it builds the player's
// car in a garage look. The race presentation provides the component.
class ICarPlatform : public engine::Component {
public:
    enum class EnvironmentType : std::uint8_t { Default = 0, Bonus = 1, VS = 2, Garage = 3 };

    // Switches the garage look, destroys the car shown before, gives the player racer the car, builds its car
    // controller on the platform's spawn point and returns it.
    virtual Cars::CarController* CreateCar(const Cars::Car& car, EnvironmentType env) = 0;
    // Destroys the car standing on the turntable, if any.
    virtual void DestroyController() = 0;
};

} // namespace Module::Core
