#pragma once

#include "data/records/CarProduct.h"

#include <cstdint>
#include <string>

namespace Module::Cars {
class Car;
}

namespace Module::Store {

// One car sold for real money; the offer variant is a discounted copy of the car's normal product.
class CarProduct : public ::CarProduct {
public:
    float storeBundleSize = 0.62f;
    // The livery that comes with the car.
    std::uint8_t selectedLivery = 1;

    // The car's model, or the title when the car is not in the catalogue.
    std::string DisplayName() const override;
    // Unlocks the car (when it exists) with its livery, then books the purchase.
    void SetPurchased() override;
    void SetPurchased(int liveryId);
    // Drops the purchase and the car.
    void SetRefunded() override;
    // Booked and the player owns the car.
    bool IsPurchased() const override;

    Cars::Car* GetCarData() const;
    // The price text of the car's normal product; empty when there is none.
    std::string GetRealPrice();
    // The offer variant's discount against the normal product ("Format.Offer_Off"); empty without a discount.
    std::string GetDiscountLabel(bool shorter);

private:
    std::string realStorePrice;
    std::string discountCache;
    std::string discountCacheShort;
};

} // namespace Module::Store
