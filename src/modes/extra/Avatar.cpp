/*
 * Carries out what the player can do with an avatar by asking and changing the player's records;
 * the avatar keeps no ownership state itself. Purchase only spends the price, and Unlock is the
 * separate step that records ownership.
 */
#include "modes/extra/Avatar.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "modes/extra/Avatars.h"
#include "ui/localization/Strings.h"

namespace Module::Core::Extra {

bool Avatar::CanPurchase() const {
    return PlayerDB::Inventory().HasCurrency(*this);
}

bool Avatar::Owned() const {
    // A free avatar with a limit of 0 or 1 needs no profile entry; a free one with a limit of 2 is
    // looked up.
    if (price == 0 && levelLimit < 2) {
        return true;
    }
    return PlayerDB::User().OwnedAvatar(Id);
}

void Avatar::Purchase(bool sendAnalytics, bool fireCallback) const {
    PlayerDB::Inventory().SpendCurrency(*this, "buy_avatar", sendAnalytics, fireCallback);
}

void Avatar::Unlock() const {
    PlayerDB::User().UnlockAvatar(Id);
}

void Avatar::SetCurrent() const {
    // Only a priced avatar has its ownership tested here.
    if (price != 0 && !Owned()) {
        return;
    }
    Unlock();
    // shared_from_this needs an avatar already held by a shared_ptr, as the catalogue's are; on a
    // plain object it throws.
    PlayerDB::User().SetAvatar(shared_from_this());
}

bool Avatar::IsCurrent() const {
    return PlayerDB::User().currentAvatarId == Id;
}

std::string Avatar::GetName() const {
    return Strings::LocalizeFormat("Format.Avatar", Id);
}

const engine::UIAtlas* Avatar::GetAtlas() {
    return Avatars::Instance().GetAtlas();
}

void from_json(const engine::Json& json, Avatar& avatar) {
    avatar.Id = engine::JsonValue(json, "Id", 0);
    avatar.priceType = static_cast<FundType>(engine::JsonValue(json, "priceType", 0));
    avatar.price = engine::JsonValue(json, "price", 0);
    avatar.levelLimit = engine::JsonValue(json, "levelLimit", 0);
    avatar.spriteName = engine::JsonValue(json, "spriteName", std::string());
}

} // namespace Module::Core::Extra
