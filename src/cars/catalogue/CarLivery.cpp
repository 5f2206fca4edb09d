/*
 * Lets a livery be bought through the player's inventory, which receives the livery itself as the
 * purchasable item, and reads its fields from JSON.
 */
#include "cars/catalogue/CarLivery.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "engine/core/Json.h"

namespace Module::Cars {

bool CarLivery::CanPurchase() const {
    return PlayerDB::Inventory().HasCurrency(*this);
}

void CarLivery::Purchase(bool sendAnalytics, bool fireCallback) const {
    PlayerDB::Inventory().SpendCurrency(*this, "buy_livery", sendAnalytics, fireCallback);
}

// Current values serve as fallbacks, so defaults survive for absent keys.
void from_json(const engine::Json& json, CarLivery& livery) {
    livery.id = engine::JsonValue(json, "id", livery.id);
    livery.buttonSprite = engine::JsonValue(json, "buttonSprite", livery.buttonSprite);
    livery.carTexture = engine::JsonValue(json, "carTexture", livery.carTexture);
    livery.goldPrice = engine::JsonValue(json, "goldPrice", livery.goldPrice);
}

} // namespace Module::Cars
