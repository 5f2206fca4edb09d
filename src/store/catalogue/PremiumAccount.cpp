/*
 * Starts and ends the premium plan in the player's inventory and reports each change as a
 * subscription status. The status is set last, after the start and expiry times are written, so
 * whoever reacts to it finds the final times.
 */
#include "store/catalogue/PremiumAccount.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/SubscriptionStatus.h"
#include "engine/math/Random.h"
#include "foundation/time/UTCTime.h"

namespace Module::Store {

void PremiumAccount::SetPurchased() {
    Sku::SetPurchased();
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    inventory.SubscribeToPremiumPlan(*this);
    // This must follow SubscribeToPremiumPlan, whose times it replaces. The division drops the
    // last three digits: 1731262783000 becomes 1731262783. With no purchase date the times stay as
    // that call left them.
    if (lastPurchaseDate > 0) {
        inventory.currentSubscription.startTime = lastPurchaseDate / 1000;
        inventory.currentSubscription.expiryTime = GetValidity(inventory.currentSubscription.startTime);
    }
    SubscriptionState::SetStatus(SubscriptionStatus::Verified);
}

void PremiumAccount::SetRefunded() {
    Sku::SetRefunded();
    PlayerDB::Inventory().currentSubscription.expiryTime = 0;
    PlayerDB::Inventory().currentSubscription.startTime = 0;
    SubscriptionState::SetStatus(SubscriptionStatus::NotSubscribed);
}

bool PremiumAccount::CanBePremium() {
    // Before the start date the random draw is skipped altogether, so the shared generator does
    // not advance.
    return UTCTime::Time() >= PremiumRivalsSince && engine::Random::Shared().Value() > 0.5f;
}

} // namespace Module::Store
