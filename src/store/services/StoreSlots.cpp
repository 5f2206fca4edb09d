/*
 * Answers the store questions of the other modules by passing them to the one purchasing manager.
 * Each slot implements an interface owned by the module that asks, so that module need not know
 * the store's classes. The slots hold no data: every answer is read afresh from the manager, the
 * products or the player's inventory. Beyond forwarding, they turn a missing product into a plain
 * false, widen product pointers to Sku and decide when an offer is made.
 */
#include "store/services/StoreSlots.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "online/inbox/PlayerMessageData.h"
#include "online/inbox/PlayerMessages.h"
#include "store/PurchasingManager.h"

namespace Module::Store {

namespace {

PurchasingManager& Manager() {
    return PurchasingManager::Instance();
}

} // namespace

const IPremiumPlan* StoreDataSlot::GetSubscription(const std::string& id) {
    return Manager().GetSubscription(id);
}

Sku* StoreDataSlot::GetSku(const std::string& id) {
    return Manager().GetProduct(id);
}

std::int64_t StoreDataSlot::GoldPurchaseLimit() {
    return Manager().goldPurchaseLimit;
}

std::int64_t StoreDataSlot::CashPurchaseLimit() {
    return Manager().cashPurchaseLimit;
}

void StoreDataSlot::SendDeferredPurchaseMessage(const Sku& product) {
    Online::PlayerMessages::AddMessage(Online::PlayerMessageData::CreateDefferedPurchaseMsg(
        product.DisplayName(), product.IsNonConsumable(), product.ID));
}

bool StoreCarSlot::IsCarProductPurchased(std::int32_t carId, bool offer) {
    const CarProduct* product = Manager().GetCarProduct(carId, offer);
    // A car without such a product counts as not purchased. Otherwise CarProduct asks for both the
    // booking and the car in the garage, so a car removed by a refund answers false.
    return product != nullptr && product->IsPurchased();
}

bool StoreCarSlot::IsCarBundlePurchased(std::int32_t carId) {
    const CarBundleProduct* bundle = Manager().GetCarBundle(carId);
    return bundle != nullptr && bundle->IsPurchased();
}

bool StoreRaceSlot::CanBePremium() {
    return PremiumAccount::CanBePremium();
}

std::vector<Sku*> StoreRaceSlot::GetCarOfferProducts(Cars::CarGroup group) {
    const std::vector<CarProduct*> products = Manager().GetCarOfferProducts(group);
    // A vector of CarProduct pointers does not convert to one of Sku pointers, so the range is
    // copied and each pointer converted; the products themselves are shared, not copied.
    return {products.begin(), products.end()};
}

std::vector<Sku*> StoreRaceSlot::GetCarBundleOffers(Cars::CarGroup group) {
    std::vector<CarBundleProduct*> bundles;
    // This query fills a list handed to it, unlike the car offers above, which are returned.
    Manager().GetCarBundleOffers(group, bundles);
    return {bundles.begin(), bundles.end()};
}

void StoreRaceSlot::MakeOffer(Sku& product) {
    // Only an offer variant the player has not bought goes further.
    if (!product.offer || product.IsPurchased()) {
        return;
    }
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    // A numbered offer is made once for its id and number. With offerNum 0 the inventory is not
    // asked, so each call creates the offer again until the product is purchased.
    if (product.offerNum > 0 && inventory.IsOffered(product.id, product.offerNum)) {
        return;
    }
    inventory.CreateOffer(product, false);
}

bool StoreUiSlot::IsPurchasing() {
    // The order matters: before the settings are loaded the answer is false and the instance is
    // not touched, so a mere query does not start the load that LoadStoreSettings is for.
    return PurchasingManager::IsLoaded() && Manager().IsPurchasing;
}

bool StoreUiSlot::StoreSettingsLoaded() {
    return PurchasingManager::IsLoaded();
}

void StoreUiSlot::LoadStoreSettings() {
    // Fetching the instance is the whole load; the returned reference is not needed.
    Manager();
}

bool StoreUiSlot::StoreReady() {
    return PurchasingManager::IsReady();
}

engine::Task<bool> StoreUiSlot::InitializeStore(bool inBackground) {
    co_return co_await Manager().Initialize(inBackground);
}

void StoreUiSlot::ShowStoreErrorMessage(const std::string& location) {
    PurchasingManager::ShowErrorMessage(location);
}

Sku* StoreModesSlot::GetWelcomeBundleOffer() {
    return Manager().GetWelcomeBundleOffer();
}

void StoreGarageSlot::BuyProduct(Sku& product, const std::string& location, IPurchaseListener& listener) {
    // The manager gets the listener's address, so a listener that goes away early must first be
    // taken off with RemovePurchaseListener.
    Manager().BuyProduct(product, location, &listener);
}

void StoreGarageSlot::RemovePurchaseListener(IPurchaseListener& listener) {
    Manager().RemoveListener(listener);
}

bool StoreGarageSlot::StoreReady() {
    return PurchasingManager::IsReady();
}

Sku* StoreGarageSlot::GetNextFuelProduct(int currentCapacity) {
    return Manager().GetNextFuelProduct(currentCapacity);
}

Sku* StoreGarageSlot::GetCarProduct(int carId, bool offer) {
    return Manager().GetCarProduct(carId, offer);
}

void StoreOnlineSlot::ClearDeferredPurchases() {
    PurchasingManager::Instance().ClearDeferredPurchases();
}

} // namespace Module::Store
