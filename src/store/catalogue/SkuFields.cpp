/*
 * Fills the common part of a product from its JSON entry. Each field below is assigned whether or
 * not the entry has it, so reading into a used product replaces its old values with the defaults
 * given here. Numbers bound for an enum or a narrow type are limited first.
 */
#include "store/catalogue/SkuFields.h"

#include "data/records/Sku.h"
#include "engine/core/Json.h"

#include <algorithm>

namespace Module::Store {

void ReadSkuFields(const engine::Json& data, Sku& product) {
    using engine::JsonValue;
    product.id = JsonValue<std::string>(data, "id", "");
    // A product is active unless its entry says otherwise.
    product.active = JsonValue<bool>(data, "active", true);
    // Clamped before the cast so the enum only gets values 0 to 2: 7 becomes 2 and -1 becomes 0. A
    // new enum value needs the upper limit raised too, as for the tier below.
    product.productType =
        static_cast<engine::StoreProductType>(std::clamp(JsonValue<int>(data, "productType", 0), 0, 2));
    product.title = JsonValue<std::string>(data, "title", "");
    product.amount = JsonValue<std::int32_t>(data, "amount", 1);
    product.tier = static_cast<Sku::Tier>(std::clamp(JsonValue<int>(data, "tier", 0), 0, 4));
    product.description = JsonValue<std::string>(data, "description", "");
    product.offer = JsonValue<bool>(data, "offer", false);
    product.discount = JsonValue<std::int32_t>(data, "discount", 0);
    // Without the clamp 300 would wrap to 44 in the 8-bit field; here it becomes 255.
    product.offerNum = static_cast<std::uint8_t>(std::clamp(JsonValue<int>(data, "offerNum", 0), 0, 255));
    product.timeLimit = std::max(0, JsonValue<std::int32_t>(data, "timeLimit", 0));
    product.best = JsonValue<bool>(data, "best", false);
    product.popular = JsonValue<bool>(data, "popular", false);
    product.gifts = JsonValue<std::vector<Currency>>(data, "gifts", {});
    product.spritename = JsonValue<std::string>(data, "spritename", "");
    product.yOffset = JsonValue<float>(data, "yOffset", 0.0f);
}

} // namespace Module::Store
