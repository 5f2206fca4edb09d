/*
 * Books a product's purchase or refund in the player's inventory and looks up its ad-free period.
 */
#include "data/records/Sku.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"

void Sku::SetPurchased() {
    PlayerDB::Inventory().SetPurchased(*this);
}

void Sku::SetRefunded() {
    // Dropped by token for every product type; only non-consumables also lose a purchase record.
    PlayerDB::Inventory().CancelDeferredPurchase(lastPurchaseToken);
    if (productType != engine::StoreProductType::Consumable) {
        PlayerDB::Inventory().RemovePurchase(*this);
    }
}

std::int64_t Sku::GetDisableAdsTime() const {
    const auto index = static_cast<std::size_t>(tier);
    return index < AdTimesMs.size() ? AdTimesMs[index] : 0;
}

bool Sku::IsPurchased() const {
    return productType != engine::StoreProductType::Consumable && PlayerDB::Inventory().IsPurchased(id);
}
