/*
 * The default purchase starts nothing: it reports ApiNotInited to the listener before BuyProduct
 * returns.
 */
#include "garage/services/GarageStoreServices.h"

#include "data/records/Sku.h"

namespace Module::Garage {

void GarageStoreServices::BuyProduct(Sku& product, const std::string& location, Store::IPurchaseListener& listener) {
    (void)location;
    listener.OnPurchaseComplete(product.id, Store::PurchaseStatus::ApiNotInited);
}

} // namespace Module::Garage
