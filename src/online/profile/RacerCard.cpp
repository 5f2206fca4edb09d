/*
 * Paints a racer card from the current PlayerDB user and keeps it in step with later changes.
 * Deserialize supplies child paths, OnCreate turns them into references, and OnEnable repaints the
 * whole card from the user's present values. Between repaints, event handlers update just the
 * name, avatar, flag or premium mark; level and xp have no handler here and wait for the next
 * enable.
 */
#include "online/profile/RacerCard.h"

#include "data/PlayerDB.h"
#include "data/records/IAvatar.h"
#include "data/records/ICountry.h"
#include "data/records/PlayerProfileData.h"
#include "data/records/SubscriptionStatus.h"
#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/ui/UIProgressBar.h"
#include "modes/extra/Avatars.h"
#include "modes/extra/Countries.h"
#include "ui/widgets/TemplateObject.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelLabel.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/UIRank.h"

namespace Module::Online {

using Core::Extra::Avatars;
using Core::Extra::Countries;

// Each current path is passed as the fallback for its key. Only strings change here, so this has
// to run before OnCreate for the paths to count.
void RacerCard::Deserialize(const engine::Json& data) {
    namePath = engine::JsonValue(data, "name", namePath);
    levelPath = engine::JsonValue(data, "level", levelPath);
    xpPath = engine::JsonValue(data, "xp", xpPath);
    premiumPath = engine::JsonValue(data, "premiumProfile", premiumPath);
    rankPath = engine::JsonValue(data, "rank", rankPath);
    avatarPath = engine::JsonValue(data, "avatar", avatarPath);
    flagPath = engine::JsonValue(data, "flag", flagPath);
    progressPath = engine::JsonValue(data, "progress", progressPath);
}

void RacerCard::OnCreate() {
    const engine::SceneObject& owner = GetSceneObject();
    Name = UI::FindTemplatePart<::UIOstrelLabel>(owner, namePath);
    level = UI::FindTemplatePart<::UIOstrelLabel>(owner, levelPath);
    xp = UI::FindTemplatePart<::UIOstrelLabel>(owner, xpPath);
    premiumProfile = UI::FindTemplateObject(owner, premiumPath);
    // An empty path leaves rank unset, and OnEnable then searches the children for it.
    if (!rankPath.empty()) {
        rank = UI::FindTemplatePart<UI::UIRank>(owner, rankPath);
    }
    avatar = UI::FindTemplatePart<::UIOstrelSprite>(owner, avatarPath);
    flag = UI::FindTemplatePart<::UIOstrelSprite>(owner, flagPath);
    progress = UI::FindTemplatePart<engine::UIProgressBar>(owner, progressPath);
    // The name may come from the game services: shown as written, never read as markup.
    if (Name) {
        Name->SetSupportEncoding(false);
    }
    // Added at creation, while the three PlayerDB handlers wait for OnStart.
    SubscriptionState::OnSubscriptionStatusChange.Add(this, &RacerCard::OnSubscriptionStatusChange);
}

void RacerCard::OnStart() {
    PlayerDB::OnAvatarChanged.Add(this, &RacerCard::OnAvatarChange);
    PlayerDB::OnUsernameChanged.Add(this, &RacerCard::OnUsernameChange);
    PlayerDB::OnCountryChanged.Add(this, &RacerCard::OnCountryChanged);
}

// The event lists outlive a single card, so all four handlers must come off here or a later event
// would call into a destroyed object.
void RacerCard::OnDestroy() {
    SubscriptionState::OnSubscriptionStatusChange.Remove(this, &RacerCard::OnSubscriptionStatusChange);
    PlayerDB::OnAvatarChanged.Remove(this, &RacerCard::OnAvatarChange);
    PlayerDB::OnUsernameChanged.Remove(this, &RacerCard::OnUsernameChange);
    PlayerDB::OnCountryChanged.Remove(this, &RacerCard::OnCountryChanged);
}

void RacerCard::OnEnable() {
    PlayerProfileData& user = PlayerDB::User();
    // Runs only while rank is still empty; once found, the reference is kept and later enables
    // skip the search.
    if (!rank) {
        rank = GetSceneObject().FindInChildren<UI::UIRank>(true);
    }
    if (rank) {
        rank->Show();
    }
    if (Name) {
        Name->SetTextRaw(user.Username());
    }
    if (level) {
        level->SetTextRaw(user.Level());
    }
    if (xp) {
        xp->ToXP(user.xp, true, false);
    }
    if (progress) {
        // Not awaited: the rest of the card is painted without waiting for the bar.
        UpdateProgressAsync().Forget();
    }
    UI::SetShown(premiumProfile.Get(), user.IsPremium());
    // Prefers the id of the resolved avatar and falls back on the stored currentAvatarId when the
    // user has none to give.
    const std::shared_ptr<const IAvatar> current = user.GetAvatar();
    OnAvatarChange(current ? current->ID() : user.currentAvatarId);
    OnCountryChanged();
}

engine::Task<void> RacerCard::UpdateProgressAsync() {
    // Only the bar is read after the wait, so a card gone meanwhile needs no cancellation.
    const engine::Ref<engine::UIProgressBar> bar = progress;
    // OnEnable forgets this task, so no caller is there to handle an exception.
    try {
        co_await engine::DelayMs(ProgressDelayMs);
        // Tests the local copy kept in the coroutine's frame; reading progress here would go
        // through the card itself.
        if (bar) {
            // Computed after the delay, so xp gained during the wait is included.
            bar->SetValue(PlayerDB::User().ComputeXpFill());
        }
    } catch (...) {
        // A failed fill leaves the bar as it was.
    }
}

void RacerCard::SetActive(bool active) {
    GetSceneObject().SetActive(active);
}

void RacerCard::OnUsernameChange(std::string newName) {
    Name->SetTextRaw(newName);
}

void RacerCard::OnAvatarChange(int avatarId) {
    const std::shared_ptr<Core::Extra::Avatar> picked = Avatars::GetAvatar(avatarId);
    // An id with no matching avatar leaves the previous picture in place.
    if (!avatar || !picked) {
        return;
    }
    // The sprite name belongs to this atlas, so the two are set together.
    avatar->SetAtlas(Avatars::Instance().GetAtlas());
    avatar->SetSpriteName(picked->spriteName);
}

void RacerCard::OnCountryChanged() {
    if (!flag) {
        return;
    }
    const std::shared_ptr<const ICountry> country = PlayerDB::User().GetCountry();
    const std::shared_ptr<Core::Extra::Country> entry = Countries::GetCountry(country ? country->CountryCode() : "");
    // Without a matching entry the flag keeps its last sprite.
    if (entry) {
        flag->SetAtlas(Countries::Instance().GetAtlas());
        flag->SetSpriteName(entry->spriteName);
    }
}

void RacerCard::OnSubscriptionStatusChange(SubscriptionStatus status) {
    if (!premiumProfile) {
        return;
    }
    // Any status other than these two shows the mark, so a newly added status would appear too, at
    // the pending alpha.
    const bool shown = status != SubscriptionStatus::Initialized && status != SubscriptionStatus::NotSubscribed;
    premiumProfile->SetActive(shown);
    // The alpha changes only while the mark is shown: Verified gives 1.0, another shown status
    // gives PendingPremiumAlpha, and NotSubscribed hides the object with its alpha untouched. An
    // object without a sprite is still switched on or off.
    if (::UIOstrelSprite* mark = premiumProfile->GetComponent<::UIOstrelSprite>(); shown && mark != nullptr) {
        mark->SetAlpha(status == SubscriptionStatus::Verified ? 1.0f : PendingPremiumAlpha);
    }
}

} // namespace Module::Online
