/*
 * Fills one avatar tile and keeps its state in owned, levelRequired and canBuy. Set works the
 * flags out from the player's data when an avatar is given, and the click and unlock paths read or
 * change them afterwards. The paths read in Deserialize have to be in place before OnCreate looks
 * up the children, and Set needs those children to draw anything. The equipped mark follows
 * IsCurrent, except where Unlock and Unequip set it directly.
 */
#include "online/profile/AvatarNode.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "modes/extra/Avatar.h"
#include "online/profile/ProfileMenu.h"
#include "online/services/OnlineStoreServices.h"
#include "ui/widgets/TemplateObject.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"

namespace Module::Online {

void AvatarNode::Deserialize(const engine::Json& data) {
    UIOstrelButton::Deserialize(data);
    avatarImagePath = engine::JsonValue(data, "avatarImage", avatarImagePath);
    highlightPath = engine::JsonValue(data, "highlight", highlightPath);
    selectedPath = engine::JsonValue(data, "selected", selectedPath);
    equippedPath = engine::JsonValue(data, "equipped", equippedPath);
    levelLimitPath = engine::JsonValue(data, "levelLimit", levelLimitPath);
    levelTextPath = engine::JsonValue(data, "levelText", levelTextPath);
}

void AvatarNode::OnCreate() {
    UIOstrelButton::OnCreate();
    const engine::SceneObject& owner = GetSceneObject();
    avatarImage = UI::FindTemplatePart<::UIOstrelSprite>(owner, avatarImagePath);
    highlight = UI::FindTemplateObject(owner, highlightPath);
    selected = UI::FindTemplatePart<::UIOstrelSprite>(owner, selectedPath);
    equipped = UI::FindTemplatePart<::UIOstrelSprite>(owner, equippedPath);
    levelLimit = UI::FindTemplateObject(owner, levelLimitPath);
    levelText = UI::FindTemplatePart<::UIOstrelLabel>(owner, levelTextPath);
}

void AvatarNode::Set(std::shared_ptr<Core::Extra::Avatar> shown, bool highlighted) {
    avatar = std::move(shown);
    isHighlighted = highlighted;
    // A null avatar changes only avatar and isHighlighted; the flags, the price and the sprites
    // stay as they were.
    if (!avatar) {
        return;
    }
    price = avatar->price;
    // Cleared first because the owned path returns before either flag is set again, and a reused
    // tile would keep its old lock.
    levelRequired = false;
    canBuy = false;
    UI::SetShown(levelLimit.Get(), false);
    if (avatarImage) {
        avatarImage->SetAtlas(Core::Extra::Avatar::GetAtlas());
        avatarImage->SetSpriteName(avatar->spriteName);
    }
    UI::SetShown(selected.Get(), false);
    UI::SetShown(equipped.Get(), false);
    owned = avatar->Owned();
    if (owned) {
        DestroyLevelLimit();
        UI::SetShown(equipped.Get(), avatar->IsCurrent());
        return;
    }
    // A player exactly at the limit passes: with a limit of 10, level 9 is locked and level 10 can
    // buy.
    if (PlayerDB::User().Level() < avatar->levelLimit) {
        // A locked tile cannot be chosen: it leaves the group and takes no clicks.
        UnSubscribe();
        levelRequired = true;
        SetInteractable(false);
        ShowLevelLimit();
        return;
    }
    canBuy = true;
    // A new avatar keeps its lock until the highlight removes it.
    if (isHighlighted) {
        ShowLevelLimit();
    } else {
        DestroyLevelLimit();
    }
}

void AvatarNode::ShowLevelLimit() {
    if (!levelLimit) {
        return;
    }
    levelLimit->SetActive(true);
    if (levelText) {
        levelText->ToLevel(avatar->levelLimit);
    }
}

void AvatarNode::DestroyLevelLimit() {
    // Dropping the reference makes a second call do nothing; both Set and the delayed call in
    // Highlight can come here.
    if (levelLimit) {
        engine::Destroy(levelLimit.Get());
        levelLimit = nullptr;
    }
}

void AvatarNode::ButtonClick() {
    if (ProfileMenu::Instance() != nullptr) {
        UIOstrelButton::ButtonClick();
    }
}

// Redraws the marks after a click in the group. A tile that takes no clicks counts as the chosen
// one, so a locked tile, which takes none either, is handled first and shows neither mark.
void AvatarNode::ClickedTabButtonMsg(int instanceId) {
    (void)instanceId;
    if (levelRequired) {
        UI::SetShown(selected.Get(), false);
        UI::SetShown(equipped.Get(), false);
        SetInteractable(false);
        return;
    }
    UI::SetShown(selected.Get(), !IsInteractable());
    UI::SetShown(equipped.Get(), IsEquipped());
}

void AvatarNode::Highlight() {
    if (avatar && PlayerDB::User().ShouldHighlightAvatar(avatar->Id)) {
        UI::SetShown(highlight.Get(), true);
    }
    if (levelLimit) {
        // The delayed call may come after the tile is gone, so it holds a Ref and tests it.
        const engine::Ref<AvatarNode> self = this;
        engine::Tweens::DelayedCall(LockRemovalDelay, [self] {
            if (self) {
                self->DestroyLevelLimit();
            }
        });
    }
}

bool AvatarNode::Unlock() {
    if (!avatar) {
        return false;
    }
    if (owned) {
        UI::SetShown(equipped.Get(), true);
        avatar->SetCurrent();
        return true;
    }
    if (!avatar->CanPurchase()) {
        // The tile itself is the offer listener, so closing the offers comes back to
        // OnOfferClosed. Nothing is bought on this path.
        OnlineStoreServices::Current().OpenSpecialOffers(*this, *avatar, PurchaseLocation);
        return false;
    }
    UI::SetShown(equipped.Get(), true);
    // Raised by hand because this path does not call Set; the menu's OnTabClick reads it to tell
    // an owned tile from one for sale.
    owned = true;
    avatar->Purchase(true, true);
    avatar->Unlock();
    confirmSound.Play();
    return true;
}

void AvatarNode::Unequip() {
    UI::SetShown(equipped.Get(), false);
    // Taking clicks again also means "not chosen" to ClickedTabButtonMsg.
    SetInteractable(true);
}

bool AvatarNode::IsEquipped() const {
    return avatar && avatar->IsCurrent();
}

void AvatarNode::OnOfferShown() {}

void AvatarNode::OnOfferClosed(bool purchased) {
    if (ProfileMenu* menu = ProfileMenu::Instance()) {
        if (purchased) {
            menu->UpdateHeaderFunds(purchased);
        }
    }
}

} // namespace Module::Online
