/*
 * Converts a fuel upgrade between its amount over the smallest tank and a full capacity, and keeps
 * booking and tank size in step.
 */
#include "store/catalogue/FuelProduct.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/settings/DefaultSettings.h"

namespace Module::Store {

int FuelProduct::ToCapacity() const {
    return amount + DefaultSettings::Instance().minFuelCapacity;
}

void FuelProduct::SetPurchased() {
    // The tank is raised before the check because IsPurchased compares against the current
    // capacity; checked first, a booked upgrade whose tank had another size would be booked again.
    PlayerDB::Inventory().UpgradeFuelTank(ToCapacity());
    if (!IsPurchased()) {
        Sku::SetPurchased();
    }
}

void FuelProduct::SetRefunded() {
    Sku::SetRefunded();
    // Takes the amount, not the full capacity that UpgradeFuelTank is given.
    PlayerDB::Inventory().RemoveFuelUpgrade(amount);
}

bool FuelProduct::IsPurchased() const {
    // The match is exact, so once the tank has grown past this size the smaller upgrade no longer
    // counts as purchased.
    return Sku::IsPurchased() && ToCapacity() == PlayerDB::Inventory().fuelCapacity;
}

} // namespace Module::Store
