/*
 * Builds a pack of poster parts for one car; the constructor records the car's id first, because
 * each added part and the catalogue lookup use it.
 */
#include "modes/rewards/PosterPack.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "modes/rewards/CarPosterReward.h"

namespace Module::Core {

PosterPack::PosterPack(const Cars::Car& car) {
    carId = car.id;
}

PosterPack& PosterPack::AddPosterPart(int index, const std::string& location) {
    Add(CarPosterReward::Create(carId, index, location));
    return *this;
}

Cars::Car* PosterPack::GetCar() const {
    return Cars::CarDB::GetCar(carId);
}

} // namespace Module::Core
