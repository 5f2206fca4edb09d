/*
 * Answers the player data's questions about cars by looking the id up in CarDB and forwarding to
 * the Car found. An id without a car gives a neutral answer (false, 0, null, an empty optional or
 * an empty string), so callers need no lookup of their own. Some Car rules read PlayerDB in turn,
 * so a question such as IsOwned leads back into the player data. Install has to run before the
 * first question.
 */
#include "cars/catalogue/CarCatalogueService.h"

#include "cars/catalogue/CarDB.h"

namespace Module::Cars {

void CarCatalogueService::Install() {
    // The static lives until the program ends, so the registered pointer stays valid, and a
    // repeated Install passes the same object.
    static CarCatalogueService service;
    CarCatalogueServices::Install(&service);
}

void CarCatalogueService::ResetCache() {
    CarDB::ResetCache();
}

Car* CarCatalogueService::GetCar(std::int32_t carId) {
    return CarDB::GetCar(carId);
}

const IPurchasable* CarCatalogueService::GetPurchasable(std::int32_t carId) {
    return CarDB::GetCar(carId);
}

std::optional<CarGroup> CarCatalogueService::GetCarGroup(std::int32_t carId) {
    const Car* car = CarDB::GetCar(carId);
    return car != nullptr ? std::optional(car->group) : std::nullopt;
}

bool CarCatalogueService::IsOwned(std::int32_t carId) {
    const Car* car = CarDB::GetCar(carId);
    return car != nullptr && car->IsOwned();
}

bool CarCatalogueService::IsVSCar(std::int32_t carId) {
    const Car* car = CarDB::GetCar(carId);
    return car != nullptr && car->IsVSCar();
}

bool CarCatalogueService::IsPurchased(std::int32_t carId) {
    const Car* car = CarDB::GetCar(carId);
    return car != nullptr && car->IsPurchased();
}

std::int32_t CarCatalogueService::GetUncollectedPosterPartsNum(std::int32_t carId) {
    const Car* car = CarDB::GetCar(carId);
    // An unknown car gives 0, the same answer as a complete poster.
    return car != nullptr ? car->GetUncollectedPosterPartsNum() : 0;
}

bool CarCatalogueService::AreVsRacesComplete(std::int32_t carId) {
    const Car* car = CarDB::GetCar(carId);
    return car != nullptr && car->AreVsRacesComplete();
}

bool CarCatalogueService::AreBonusRacesComplete(std::int32_t carId) {
    const Car* car = CarDB::GetCar(carId);
    return car != nullptr && car->AreBonusRacesComplete();
}

int CarCatalogueService::GetVSCarsNum() {
    return CarDB::GetVSCarsNum();
}

std::optional<std::int32_t> CarCatalogueService::GetBonusSpins(std::int32_t carId) {
    const Car* car = CarDB::GetCar(carId);
    // The optional separates an unknown car from one that has 0 bonus spins.
    return car != nullptr ? std::optional(car->GetBonusSpins()) : std::nullopt;
}

std::string CarCatalogueService::GetModelName(std::int32_t carId) {
    const Car* car = CarDB::GetCar(carId);
    return car != nullptr ? car->model : std::string();
}

} // namespace Module::Cars
