#pragma once

#include "data/services/ServiceSlot.h"

#include <cstdint>

// What the catalogue cars ask of the store: whether a car sold for real money was bought.
class CarStoreServices : public ServiceSlot<CarStoreServices> {
public:
    virtual ~CarStoreServices() = default;

    // The store's car product of the car (the discounted one with offer) exists and reports purchased.
    virtual bool IsCarProductPurchased(std::int32_t carId, bool offer) {
        (void)carId;
        (void)offer;
        return false;
    }
    // A car bundle holding the car exists and reports purchased.
    virtual bool IsCarBundlePurchased(std::int32_t carId) {
        (void)carId;
        return false;
    }
};
