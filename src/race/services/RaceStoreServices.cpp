/*
 * Creates a timed offer in the player's inventory, but only for a product that is neither bought
 * nor already offered under its current offerNum.
 */
#include "race/services/RaceStoreServices.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/Sku.h"
#include "data/records/TimedOffer.h"

namespace Module::Core {

void RaceStoreServices::MakeOffer(Sku& product) {
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    if (!inventory.IsPurchased(product.id) && !inventory.IsOffered(product.id, product.offerNum)) {
        inventory.CreateOffer(product, false);
    }
}

} // namespace Module::Core
