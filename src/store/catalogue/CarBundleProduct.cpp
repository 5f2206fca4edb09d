/*
 * Handles a bundle through its list of car ids, which the catalogue, the player's garage and the
 * single-car products each resolve in their own way. Ownership counts towards the purchase state,
 * and the discount comes from the prices of the cars sold singly.
 */
#include "store/catalogue/CarBundleProduct.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "store/PurchasingManager.h"
#include "store/catalogue/CarProduct.h"
#include "store/catalogue/Discount.h"
#include "ui/localization/Strings.h"

namespace Module::Store {

std::string CarBundleProduct::DisplayName() const {
    return Strings::LocalizeFormat("CarBundle.Format", Strings::GetShortCarGroup(GetCarGroup()));
}

std::vector<Cars::Car*> CarBundleProduct::GetCars() const {
    std::vector<Cars::Car*> found;
    for (const std::int32_t id : cars) {
        if (Cars::Car* car = Cars::CarDB::GetCar(id)) {
            found.push_back(car);
        }
    }
    return found;
}

void CarBundleProduct::SetPurchased() {
    const std::vector<Cars::Car*> found = GetCars();
    if (found.empty()) {
        return;
    }
    for (Cars::Car* car : found) {
        car->Unlock(1);
    }
    Sku::SetPurchased();
}

// Removes by id rather than through GetCars, so a car no longer in the catalogue is taken back as
// well.
void CarBundleProduct::SetRefunded() {
    Sku::SetRefunded();
    for (const std::int32_t id : cars) {
        PlayerDB::Cars().RemoveCar(id);
    }
}

// A booked bundle with one car missing counts as not bought, so a new delivery unlocks and books
// it again.
bool CarBundleProduct::IsPurchased() const {
    return Sku::IsPurchased() && PlayerDB::Cars().AllContains(cars);
}

bool CarBundleProduct::HasOwnedAny() const {
    return !cars.empty() && PlayerDB::Cars().ContainsAny(cars);
}

bool CarBundleProduct::CanOffer() const {
    return !HasOwnedAny() && !IsPurchased();
}

// An id without a single-car product adds nothing to the sum; if none has one, the sum is zero and
// the symbol stays "$".
Money CarBundleProduct::NormalPrice(std::string& symbol) const {
    Money sum{0, price.decimals};
    symbol = "$";
    for (const std::int32_t id : cars) {
        if (const CarProduct* normal = PurchasingManager::Instance().GetCarProduct(id, false)) {
            sum = sum + normal->price;
            symbol = normal->isoCurrencyCode;
        }
    }
    return sum;
}

std::string CarBundleProduct::GetRealPrice(std::int32_t& percent) const {
    std::string symbol;
    const Money sum = NormalPrice(symbol);
    percent = CalculateDiscount(sum, price);
    return symbol + sum.ToCultureText();
}

std::string CarBundleProduct::GetDiscountLabel(bool shorter) {
    if (!offer) {
        return {};
    }
    std::string& cache = shorter ? discountCacheShort : discountCache;
    // Only a positive discount is cached. An empty label is worked out again on the next call, so
    // one asked for before the store's prices arrive can still appear later.
    if (cache.empty()) {
        std::string symbol;
        const std::int32_t percent = CalculateDiscount(NormalPrice(symbol), price);
        if (percent > 0) {
            cache = Strings::LocalizeFormat(shorter ? "Format.Offer_OffShort" : "Format.Offer_Off", percent);
        }
    }
    return cache;
}

} // namespace Module::Store
