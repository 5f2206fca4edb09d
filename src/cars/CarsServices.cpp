/*
 * Runs the one-time start-up hookup that registers the car catalogue service.
 */
#include "cars/CarsServices.h"

#include "cars/catalogue/CarCatalogueService.h"

namespace Module::Cars {

void InstallCarsServices() {
    CarCatalogueService::Install();
}

} // namespace Module::Cars
