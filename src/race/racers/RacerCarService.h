#pragma once

#include "cars/services/CarRaceServices.h"

namespace Module::Core {

// Answers the car catalogue's questions about the race core's racers. Install it once at start-up.
class RacerCarService : public CarRaceServices {
public:
    static void Install();

    const Cars::Car* PlayerCar() override;
};

} // namespace Module::Core
