#pragma once

#include "data/records/Sku.h"

namespace Module::Store {

// A larger fuel tank: `amount` units over the smallest one.
class FuelProduct : public Sku {
public:
    SkuType GetSkuType() const override { return SkuType::FuelTank; }
    bool IsCurrency() const override { return true; }
    FundType GetCurrency() const override { return FundType::Fuel; }
    // Raises the tank; booked only the first time, so a second delivery changes nothing.
    void SetPurchased() override;
    // Drops the purchase and lowers the tank by this upgrade.
    void SetRefunded() override;
    // Booked and the tank is of this upgrade's size.
    bool IsPurchased() const override;

    // The tank capacity this upgrade gives.
    int ToCapacity() const;
};

} // namespace Module::Store
