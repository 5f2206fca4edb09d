#pragma once

#include "data/services/ServiceSlot.h"

// What the player database asks of the car catalogue.
class CarCatalogueServices : public ServiceSlot<CarCatalogueServices> {
public:
    virtual ~CarCatalogueServices() = default;

    // Drops the catalogue's per-car caches of the player's records, after the records were replaced.
    virtual void ResetCache() {}
};
