/*
 * Ties a car product's booking in the store to the car itself in the player's garage, and works
 * out the price texts an offer shows. A purchase unlocks the car and then books the sale, while
 * ownership needs both the booking and the car. Offer texts come from the purchasing manager's
 * non-offer product of the same carId, and are kept in the object after the first successful call.
 */
#include "store/catalogue/CarProduct.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "store/PurchasingManager.h"
#include "store/catalogue/Discount.h"
#include "ui/localization/Strings.h"

namespace Module::Store {

Cars::Car* CarProduct::GetCarData() const {
    // An id of 0 or less means no car and is not looked up, so callers must handle null.
    return carId > 0 ? Cars::CarDB::GetCar(carId) : nullptr;
}

std::string CarProduct::DisplayName() const {
    const Cars::Car* car = GetCarData();
    return car != nullptr ? car->model : title;
}

void CarProduct::SetPurchased() {
    SetPurchased(selectedLivery);
}

void CarProduct::SetPurchased(int liveryId) {
    if (Cars::Car* car = GetCarData()) {
        car->Unlock(liveryId);
    }
    Sku::SetPurchased();
}

void CarProduct::SetRefunded() {
    Sku::SetRefunded();
    // Removal goes by carId alone, so it also runs for a car the catalogue no longer has.
    PlayerDB::Cars().RemoveCar(carId);
}

bool CarProduct::IsPurchased() const {
    return Sku::IsPurchased() && PlayerDB::Cars().Contains(carId);
}

std::string CarProduct::GetRealPrice() {
    // Only a non-empty text counts as cached: while the normal product is missing or has no price
    // text yet, the next call looks again.
    if (realStorePrice.empty()) {
        if (const CarProduct* normal = PurchasingManager::Instance().GetCarProduct(carId, false)) {
            realStorePrice = normal->storePrice;
        }
    }
    return realStorePrice;
}

std::string CarProduct::GetDiscountLabel(bool shorter) {
    if (!offer) {
        return {};
    }
    // A reference, so the assignment at the end fills the member for the requested length; the
    // short and long labels never overwrite each other.
    std::string& cache = shorter ? discountCacheShort : discountCache;
    if (!cache.empty()) {
        return cache;
    }
    const CarProduct* normal = PurchasingManager::Instance().GetCarProduct(carId, false);
    if (normal == nullptr) {
        return {};
    }
    realStorePrice = normal->storePrice;
    // With prices of 9.99 and 4.99 this is 500 * 100 / 999, about 50.05, so the label shows 50. A
    // price equal to or above the normal one gives 0 or less and no label.
    const std::int32_t percent = CalculateDiscount(normal->price, price);
    if (percent <= 0) {
        return {};
    }
    cache = Strings::LocalizeFormat(shorter ? "Format.Offer_OffShort" : "Format.Offer_Off", percent);
    return cache;
}

} // namespace Module::Store
