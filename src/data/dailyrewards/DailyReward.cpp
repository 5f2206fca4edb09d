/*
 * Builds reward entries, reads them from JSON and settles what an entry really gives. The
 * constructors apply the loan's share to amounts, while reading from JSON sets the fields directly
 * and keeps the table's amounts. CheckCanClaim then rewrites the entry in place when the player
 * cannot use it, so type and amounts should be read after that call.
 */
#include "data/dailyrewards/DailyReward.h"

#include "data/PlayerDB.h"
#include "data/dailyrewards/DB.h"
#include "data/records/LuckyTimeSettings.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerRewardsData.h"
#include "data/records/VehicleData.h"
#include "data/services/AvatarServices.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/ProfileCatalogueServices.h"
#include "data/settings/DefaultSettings.h"
#include "engine/core/Json.h"

#include <algorithm>

namespace Module::DailyRewards {

namespace {

// What a reward the player cannot use turns into.
Currency ThousandCash() {
    return DB::CreateDummyReward().currencyReward;
}

// The table's amount as a reward now: while a loan of its kind is open, part of it is withheld.
Currency AsReward(const Currency& amount) {
    return Currency::Create(amount.type, amount.value, amount.premiumValue);
}

} // namespace

DailyReward::DailyReward(DailyRewardType type, const Currency& currency)
    : type(type), currencyReward(AsReward(currency)) {}

DailyReward::DailyReward(DailyRewardType type, const std::vector<Currency>& gifts) : type(type) {
    for (const Currency& gift : gifts) {
        giftBoxRewards.push_back(AsReward(gift));
    }
}

std::shared_ptr<const IAvatar> DailyReward::GetAvatarReward() const {
    return ProfileCatalogueServices::Current().GetAvatar(avatarReward);
}

void DailyReward::CheckCanClaim() {
    switch (type) {
    case DailyRewardType::Avatar:
        // The table's avatar id is overwritten by the next locked one; an id of zero or less means
        // there is none to give, and the entry becomes cash.
        avatarReward = AvatarServices::Current().GetNextLockedAvatarId();
        if (avatarReward <= 0) {
            type = DailyRewardType::Currency;
            currencyReward = ThousandCash();
        }
        break;
    case DailyRewardType::Car:
        if (carReward == 0 || CarCatalogueServices::Current().IsOwned(carReward)) {
            // Cleared so that the entry, now a gift box, no longer names a car.
            carReward = 0;
            CreateGiftBoxRewards();
        }
        break;
    case DailyRewardType::Currency:
        if (currencyReward.type == FundType::Credits) {
            const std::int32_t creditsLeft = LuckyTimeSettings::GetCreditsLeft();
            if (PlayerDB::Inventory().loanCredits <= 0 && creditsLeft > 0) {
                // Both amounts are capped separately by the credits left: with 60 left, a value of
                // 50 stays 50 and a premium value of 100 becomes 60. With none left, or a credit
                // loan open, the whole reward turns into cash.
                currencyReward.value = std::min(currencyReward.value, creditsLeft);
                currencyReward.premiumValue = std::min(currencyReward.premiumValue, creditsLeft);
            } else {
                currencyReward = ThousandCash();
            }
        }
        break;
    case DailyRewardType::GiftBox:
        break;
    }
}

void DailyReward::CreateGiftBoxRewards() {
    const DefaultSettings& settings = DefaultSettings::Instance();
    type = DailyRewardType::GiftBox;
    // Replaces whatever gifts the entry held. The third argument is the premium amount, the base
    // plus the video-ad setting: a goldVideoAd of 5 would give 10 gold, or 15 as premium. These
    // amounts bypass AsReward, so its loan share is not applied here.
    giftBoxRewards = {Currency(FundType::Gold, 10, 10 + settings.goldVideoAd),
                      Currency(FundType::Cash, 2000, 2000 + settings.cashVideoAd)};
}

void from_json(const engine::Json& json, DailyReward& reward) {
    // Each field's current value is passed as its fallback.
    reward.day = engine::JsonValue(json, "day", reward.day);
    reward.type = engine::JsonValue(json, "type", reward.type);
    reward.currencyReward = engine::JsonValue(json, "currencyReward", reward.currencyReward);
    reward.giftBoxRewards = engine::JsonValue(json, "giftBoxRewards", reward.giftBoxRewards);
    reward.carReward = engine::JsonValue(json, "carReward", reward.carReward);
    reward.avatarReward = engine::JsonValue(json, "avatarReward", reward.avatarReward);
}

} // namespace Module::DailyRewards
