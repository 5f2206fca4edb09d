#pragma once

#include "data/records/IPremiumPlan.h"
#include "data/records/Sku.h"
#include "data/services/ServiceSlot.h"

#include <cstdint>
#include <string>

// What the player data asks of the store catalogue.
class StoreServices : public ServiceSlot<StoreServices> {
public:
    virtual ~StoreServices() = default;

    // The catalogue's plan product with that id, kept alive by the store; null when there is none.
    virtual const IPremiumPlan* GetSubscription(const std::string& id) {
        (void)id;
        return nullptr;
    }
    // The catalogue's product with that id (of any kind), kept alive by the store; null when there is none.
    virtual Sku* GetSku(const std::string& id) {
        (void)id;
        return nullptr;
    }
    // The catalogue's product with that id and kind; null when there is none.
    Sku* GetSku(const std::string& id, SkuType kind) {
        Sku* product = GetSku(id);
        return product != nullptr && product->GetSkuType() == kind ? product : nullptr;
    }
    // Caps on the gold and cash the player may buy over the game; 0 or less = no cap.
    virtual std::int64_t GoldPurchaseLimit() { return 0; }
    virtual std::int64_t CashPurchaseLimit() { return 0; }
    // Puts the "purchase waiting for payment" message for the product into the player's inbox.
    virtual void SendDeferredPurchaseMessage(const Sku& product) { (void)product; }
};
