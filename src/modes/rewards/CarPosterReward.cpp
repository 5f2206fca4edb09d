/*
 * Gives the player one part of a car's poster by looking the car up at claim time; an id of zero
 * or less is dropped before the lookup.
 */
#include "modes/rewards/CarPosterReward.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"

namespace Module::Core {

CarPosterReward::CarPosterReward(std::int32_t carId, std::int32_t partIndex, std::string location)
    : partIndex(partIndex) {
    this->carId = carId;
    this->location = std::move(location);
}

void CarPosterReward::Claim() {
    if (carId <= 0) {
        return;
    }
    if (Cars::Car* car = Cars::CarDB::GetCar(carId)) {
        car->CollectPosterPart(partIndex);
    }
}

} // namespace Module::Core
