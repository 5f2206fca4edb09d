#pragma once

#include "data/services/ServiceSlot.h"
#include "garage/services/IPurchaseListener.h"

#include <string>

class Sku;

namespace Module::Garage {

// What the garage menus ask of the store. The store installs its implementation; without one the store is never
// ready and a purchase ends at once as ApiNotInited.
class GarageStoreServices : public ServiceSlot<GarageStoreServices> {
public:
    virtual ~GarageStoreServices() = default;

    // Starts a purchase of the product (PurchasingManager.BuyProduct); the listener hears how it ends.
    virtual void BuyProduct(Sku& product, const std::string& location, Store::IPurchaseListener& listener);
    // The screen no longer hears purchases (PurchasingManager.RemoveListener).
    virtual void RemovePurchaseListener(Store::IPurchaseListener& listener) { (void)listener; }
    // The store service is started and ready (PurchasingManager.IsReady).
    virtual bool StoreReady() { return false; }
    // The first fuel-tank upgrade beyond the capacity; null when there is none (PurchasingManager.GetNextFuelProduct).
    virtual Sku* GetNextFuelProduct(int currentCapacity) {
        (void)currentCapacity;
        return nullptr;
    }
    // The car's store product, the discounted one with `offer` (PurchasingManager.GetCarProduct); null when none.
    virtual Sku* GetCarProduct(int carId, bool offer) {
        (void)carId;
        (void)offer;
        return nullptr;
    }
};

} // namespace Module::Garage
