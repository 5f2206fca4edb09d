#pragma once

#include "data/records/CarBundleProduct.h"

#include <string>
#include <vector>

namespace Module::Cars {
class Car;
}

namespace Module::Store {

// Two or more cars of one group sold together.
class CarBundleProduct : public ::CarBundleProduct {
public:
    float storeBundleSize = 0.63f;

    std::string DisplayName() const override;
    // Unlocks every car of the catalogue, then books; nothing at all when none of them is in the catalogue.
    void SetPurchased() override;
    void SetRefunded() override;
    // Booked and the player owns every car.
    bool IsPurchased() const override;
    // The player owns none of the cars and it is not bought.
    bool CanOffer() const override;

    // The bundle's cars found in the catalogue, in order.
    std::vector<Cars::Car*> GetCars() const;
    bool HasOwnedAny() const;
    // The sum of the cars' normal prices with the last one's symbol, and the discount against it.
    std::string GetRealPrice(std::int32_t& percent) const;
    // The discount against the cars' normal prices; empty unless it is an offer with a discount.
    std::string GetDiscountLabel(bool shorter);

private:
    Money NormalPrice(std::string& symbol) const;

    std::string discountCache;
    std::string discountCacheShort;
};

} // namespace Module::Store
