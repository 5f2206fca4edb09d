#pragma once

#include "data/services/StoreServices.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>

// One real-money purchase, kept in the order of purchase.
struct PurchasingData {
    // The product kind (SkuType).
    std::uint8_t t = 0;
    std::string id;
    std::string orderId;
    std::string purchaseToken;
    // The application version as an integer.
    std::int32_t version = 0;
    // Unix seconds.
    std::int64_t date = 0;
    // The player's service id at purchase time.
    std::string sid_enc;

    SkuType Type() const { return static_cast<SkuType>(t); }
    // The catalogue product of the record's id and kind; null when there is none.
    Sku* GetSku() const { return StoreServices::Current().GetSku(id, Type()); }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("t", self.t);
        visit("id", self.id);
        visit("orderId", self.orderId);
        visit("purchaseToken", self.purchaseToken);
        visit("version", self.version);
        visit("date", self.date);
        visit("sid_enc", self.sid_enc);
    }
    friend void to_json(engine::Json& json, const PurchasingData& record);
    friend void from_json(const engine::Json& json, PurchasingData& record);
};
