/*
 * Runs the player's profile screen: avatar tiles, collection counters, sign-in, cloud sync and the
 * deletion of data. OnCreated finds the widgets, attaches listeners and calls Fill; ShowInstance
 * later redraws the lines that may have changed. A clicked tile reaches OnTabClick, which makes an
 * owned avatar current or places the buy button, and OnBuyClick then unlocks the tile held in
 * buyAvatarNode. Cloud work runs in coroutines, and those that touch the menu after a wait keep a
 * Ref to it and test it first.
 */
#include "online/profile/ProfileMenu.h"

#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerMetricData.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Application.h"
#include "engine/device/Clipboard.h"
#include "engine/net/UrlEncoding.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UIGrid.h"
#include "foundation/crypto/CryptoUtil.h"
#include "foundation/utils/HierarchyUtil.h"
#include "modes/collections/CarPartSet.h"
#include "modes/collections/TrophySet.h"
#include "modes/extra/Avatar.h"
#include "modes/extra/Avatars.h"
#include "modes/extra/Countries.h"
#include "online/analytics/FB.h"
#include "online/backend/OstrelCloud.h"
#include "online/gameservices/GameServicesManager.h"
#include "online/inbox/MessagesMenu.h"
#include "online/menus/ProfileSyncMenu.h"
#include "online/net/NetworkCheck.h"
#include "online/profile/AvatarNode.h"
#include "online/profile/CountrySelector.h"
#include "online/profile/ManualSignIn.h"
#include "online/profile/RacerCard.h"
#include "online/profile/UICountryPicker.h"
#include "online/profile/UsernameInputField.h"
#include "race/flow/GameManager.h"
#include "ui/localization/StringUtil.h"
#include "ui/localization/Strings.h"
#include "ui/menus/MenuSystem.h"
#include "ui/menus/TemplateReference.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/Notify.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/LinkSettings.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIFloatingButton.h"
#include "ui/widgets/UIHighlightButton.h"
#include "ui/widgets/UIOstrelSprite.h"
#include "ui/widgets/UIPriceTag.h"
#include "ui/widgets/UISwitch.h"
#include "ui/widgets/WidgetTweenExtensions.h"

#include <exception>

namespace Module::Online {

using Core::Extra::Avatars;
using UI::ConfirmationDialog;

namespace {

constexpr float NoticeSeconds = 1.5f;
constexpr float ResetNoticeSeconds = 3.0f;
constexpr float SyncErrorSeconds = 3.5f;
constexpr float UploadErrorSeconds = 4.0f;
constexpr float LoadingCoverSeconds = 0.4f;
constexpr int DeleteWaitMs = 2000;
constexpr float PreviewAlpha = 0.9f;
constexpr float PreviewFadeSeconds = 0.3f;
constexpr float PreviewScale = 1.06f;
constexpr float PreviewScaleSeconds = 0.2f;

// A name from outside, put into a text that is read for markup: a zero-width space after every bracket keeps any
// tag in it from being read as one.
std::string Unmarked(const std::string& name) {
    // For example, a[b becomes a[, the zero-width space, then b. Going byte by byte is fine for
    // UTF-8, where no byte of a longer character equals the bracket.
    std::string shown;
    for (const char c : name) {
        shown += c;
        if (c == '[') {
            shown += "\u200B";
        }
    }
    return shown;
}

// Buttons whose text the menu writes take the first label below them.
void BindLabel(UI::UIOstrelButton* button) {
    // A label that is already set is kept. Null is let through, so FindParts can pass on buttons
    // it did not find.
    if (button != nullptr && !button->label) {
        button->label = button->GetSceneObject().FindInChildren<::UIOstrelLabel>(true);
    }
}

std::string SignGmsNotice() {
    return Strings::LocalizeFormat("Notify.Err.SignGms", Strings::GMS);
}

} // namespace

void ProfileMenu::HighlightSync() {
    if (Instance() != nullptr) {
        MessagesMenu::Close(true);
    }
    // The flag needs an instance to live in, so it is set in the callback handed to Show. Fill
    // reads it to decide whether to highlight the button it shows.
    Show(0.0f, [] {
        if (ProfileMenu* menu = Instance()) {
            menu->highlightSync = true;
        }
    });
}

// Builds the subscription page's address for this package. Without a host in the link settings the
// result is empty, and OpenSubscriptionPage then opens nothing.
std::string ProfileMenu::SubscriptionPageAddress() {
    const std::string& host = UI::LinkSettings::Instance().subscriptionHost;
    if (host.empty()) {
        return "";
    }
    const std::string package = UI::LinkSettings::PackageId();
    // The product is named after the package: for package a.b it is a.b.sub_1. Both values are
    // escaped because they go into a query string.
    return host + "/store/account/subscriptions?sku=" + engine::UrlEncode(package + ".sub_1") +
           "&package=" + engine::UrlEncode(package) + "&pli=1";
}

void ProfileMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    avatarPrefab = UI::LoadTemplate(data, "avatarPrefab");
    containerPath = engine::JsonValue(data, "container", containerPath);
    buyAvatarButtonPath = engine::JsonValue(data, "buyAvatarButton", buyAvatarButtonPath);
    resetButtonPath = engine::JsonValue(data, "resetButton", resetButtonPath);
    copyIdButtonPath = engine::JsonValue(data, "copyIdButton", copyIdButtonPath);
    syncButtonPath = engine::JsonValue(data, "syncButton", syncButtonPath);
    manageSubscriptionButtonPath = engine::JsonValue(data, "manageSubscriptionButton", manageSubscriptionButtonPath);
    signInButtonGooglePath = engine::JsonValue(data, "signInButtonGoogle", signInButtonGooglePath);
    buttonsGridPath = engine::JsonValue(data, "buttonsGrid", buttonsGridPath);
    playTimePath = engine::JsonValue(data, "playTime", playTimePath);
    postersPath = engine::JsonValue(data, "posters", postersPath);
    trophiesPath = engine::JsonValue(data, "trophies", trophiesPath);
    carPartsPath = engine::JsonValue(data, "carParts", carPartsPath);
    userIdPath = engine::JsonValue(data, "userId", userIdPath);
    autoSyncPath = engine::JsonValue(data, "autoSync", autoSyncPath);
}

// Looks the widgets up by their template paths or by type. A template may lack some of them, so
// the other methods test a part before using it.
void ProfileMenu::FindParts() {
    const engine::SceneObject& owner = GetSceneObject();
    // One path gives both the parent of the avatar tiles and the grid that lays them out; the grid
    // may be missing.
    if (engine::Transform* found = owner.GetTransform().Find(containerPath)) {
        container = found;
        suitsGrid = found->GetSceneObject().GetComponent<engine::UIGrid>();
    }
    buyAvatarButton = UI::FindTemplatePart<UI::UIFloatingButton>(owner, buyAvatarButtonPath);
    resetButton = UI::FindTemplatePart<UI::UIOstrelButton>(owner, resetButtonPath);
    copyIdButton = UI::FindTemplatePart<UI::UIOstrelButton>(owner, copyIdButtonPath);
    syncButton = UI::FindTemplatePart<UI::UIHighlightButton>(owner, syncButtonPath);
    manageSubscriptionButton = UI::FindTemplatePart<UI::UIOstrelButton>(owner, manageSubscriptionButtonPath);
    signInButtonGoogle = UI::FindTemplatePart<UI::UIHighlightButton>(owner, signInButtonGooglePath);
    buttonsGrid = UI::FindTemplatePart<engine::UIGrid>(owner, buttonsGridPath);
    playTime = UI::FindTemplatePart<::UIOstrelLabel>(owner, playTimePath);
    posters = UI::FindTemplatePart<::UIOstrelLabel>(owner, postersPath);
    trophies = UI::FindTemplatePart<::UIOstrelLabel>(owner, trophiesPath);
    carParts = UI::FindTemplatePart<::UIOstrelLabel>(owner, carPartsPath);
    userId = UI::FindTemplatePart<::UIOstrelLabel>(owner, userIdPath);
    autoSync = UI::FindTemplatePart<UI::UISwitch>(owner, autoSyncPath);
    // The cast gives the braced list a single element type, without which the loop would not
    // compile, as syncButton is of a derived class.
    for (UI::UIOstrelButton* button :
         {resetButton.Get(), copyIdButton.Get(), static_cast<UI::UIOstrelButton*>(syncButton.Get())}) {
        BindLabel(button);
    }
    // A price tag that is already set is kept; otherwise the first one found below the button is
    // taken.
    if (UI::UIOstrelButton* buy = buyAvatarButton ? buyAvatarButton->Button() : nullptr; buy && !buy->priceTag) {
        buy->priceTag = buy->GetSceneObject().FindInChildren<UI::UIPriceTag>(true);
    }
    racerCard = owner.FindInChildren<RacerCard>(true);
    usernameInput = owner.FindInChildren<UsernameInputField>(true);
    countryField = owner.FindInChildren<CountrySelector>(true);
}

// The button listeners attached here are taken off in OnDestroy. The one of the subscription
// button belongs to OnEnable and OnDisable instead.
void ProfileMenu::OnCreated() {
    FindParts();
    PlayerProfileData& user = PlayerDB::User();
    if (buyAvatarButton) {
        buyAvatarButton->AddListener(Callback<>(this, &ProfileMenu::OnBuyClick));
    }
    if (syncButton) {
        syncButton->AddListener(Callback<>(this, &ProfileMenu::OnSyncClick));
    }
    if (resetButton) {
        resetButton->AddListener(Callback<>(this, &ProfileMenu::OnResetClick));
    }
    if (userId) {
        userId->SetTextFormat("Profile.UserIdFormat", user.GetRemoteID());
    }
    if (copyIdButton) {
        copyIdButton->AddListener(Callback<>(this, &ProfileMenu::OnCopyUserIdClick));
        // The button copies the remote id, so it is not offered to a player who is only local.
        copyIdButton->SetActive(!user.IsLocalPlayer());
    }
    // The other methods use signInButton alone, so the platform's button is chosen in this one
    // place.
    signInButton = signInButtonGoogle;
    if (signInButton) {
        signInButton->AddListener(Callback<>(this, &ProfileMenu::SignInButtonClick));
    }
    // Asked before Fill, because Fill uses the avatar catalogue and may load it. Asked afterwards,
    // the answer could already be true and the cover would not show.
    const bool catalogues = Avatars::IsLoaded() && Core::Extra::Countries::IsLoaded();
    Fill();
    if (!catalogues) {
        UI::LoadingCover::Show("Cover.Loading", LoadingCoverSeconds);
    }
}

void ProfileMenu::Fill() {
    PlayerProfileData& user = PlayerDB::User();
    // Both buttons are hidden first, then one comes back: sync for a player connected to the game
    // services, sign-in for the others.
    UI::SetShown(syncButton.Get(), false);
    UI::SetShown(signInButton.Get(), false);
    if (autoSync) {
        // The stored value goes in before the listener is attached, so setting it cannot set off
        // the question in OnAutoSyncSwitch.
        autoSync->Initialize(user.autoSync);
        autoSync->AddListener(Callback<bool>(this, &ProfileMenu::OnAutoSyncSwitch));
        autoSync->GetSceneObject().SetActive(user.IsRemotePlayer() && !user.AccountDeleted());
    }
    UI::UIHighlightButton* shown = user.IsConnectedToGameServices() ? syncButton.Get() : signInButton.Get();
    UI::SetShown(shown, true);
    // The highlight goes to the button that is shown, so a player who is not connected is led to
    // the sign-in instead of the sync.
    if (highlightSync && shown != nullptr) {
        shown->Highlight(0.0f);
    }
    FillAvatars();
    if (playTime) {
        playTime->SetTextRaw(StringUtil::ToStringTimeFromMS(PlayerDB::Metric().totalPlayedTime, false));
    }
    if (posters) {
        posters->SetSlashText(PlayerDB::Cars().posterData.GetTotalCollectedPostersNum(), Cars::CarDB::GetPostersNum());
    }
    if (trophies) {
        const Collections::TrophySet& set = Collections::TrophySet::Instance();
        trophies->SetSlashText(set.GetTotalCollectedNum(), set.GetTotalItemsNum());
    }
    if (carParts) {
        const Collections::CarPartSet& set = Collections::CarPartSet::Instance();
        carParts->SetSlashText(set.GetTotalCollectedNum(), set.GetTotalItemsNum());
    }
    ShowDeletedDate();
    if (syncButton) {
        syncButton->ToDate(user.lastSync);
    }
    RefreshAccountButtons();
}

// The reset button's own text carries the date of deletion. The empty text clears a date written
// earlier, for example before the profile was created again.
void ProfileMenu::ShowDeletedDate() {
    if (!resetButton) {
        return;
    }
    const PlayerProfileData& user = PlayerDB::User();
    if (user.AccountDeleted()) {
        resetButton->ToDateFormat(Strings::Localize("Format.DeletedOn"), user.dataDeletedTime);
    } else {
        resetButton->SetTextRaw("");
    }
}

void ProfileMenu::RefreshAccountButtons() {
    UI::SetShown(manageSubscriptionButton.Get(), PlayerDB::User().IsPremium());
    if (buttonsGrid) {
        // Showing or hiding the button above changes what the grid has to place, so it is laid out
        // again.
        buttonsGrid->Reposition();
    }
}

// Makes one tile for each avatar of the catalogue, clicks the current one and plans the highlight
// of new ones. Without a prefab or a container there are no tiles at all.
void ProfileMenu::FillAvatars() {
    if (avatarPrefab == nullptr || !container) {
        return;
    }
    PlayerProfileData& user = PlayerDB::User();
    for (const std::shared_ptr<Core::Extra::Avatar>& avatar : Avatars::Instance().avatars) {
        AvatarNode& node = OstrelLib::Utils::HierarchyUtil::Create<AvatarNode>(*avatarPrefab, container.Get());
        // Kept as Refs, so that HighlightNewAvatars can pass over a tile destroyed before its
        // delay has run out.
        avatarNodes.emplace_back(&node);
        const bool highlighted = user.ShouldHighlightAvatar(avatar->Id);
        node.Set(avatar, highlighted);
        // The first new avatar ends the search for the current one. With the current avatar in
        // place 1 and a new one in place 3 both nodes are set; with the new one in place 1 and the
        // current one in place 3 currentNode stays null and no tile is clicked below.
        if (highlighted && !highlightNode) {
            highlightNode = &node;
        } else if (!highlightNode && !currentNode && avatar->IsCurrent()) {
            currentNode = &node;
        }
    }
    if (currentNode) {
        // Clicked from code so that the current avatar's tile starts out as the chosen one of its
        // group.
        currentNode->OnTabClick();
    }
    if (suitsGrid) {
        suitsGrid->Reposition();
    }
    // One delayed call is enough however many avatars are new, because HighlightNewAvatars goes
    // through the whole list.
    if (highlightNode) {
        const engine::Ref<ProfileMenu> self = this;
        engine::Tweens::DelayedCall(HighlightDelay, [self] {
            if (self) {
                self->HighlightNewAvatars();
            }
        });
    }
}

void ProfileMenu::HighlightNewAvatars() {
    for (const engine::Ref<AvatarNode>& node : avatarNodes) {
        if (node) {
            node->Highlight();
        }
    }
    // Comes after the loop, since each tile's Highlight still asks ShouldHighlightAvatar.
    PlayerDB::User().AvatarsHighlighted();
    highlightNode = nullptr;
    if (UI::MenuSystem* system = UI::MenuSystem::Instance()) {
        system->PlaySound<UI::Main>(UI::AudioCategory::Whoosh);
    }
}

// Redraws what may have changed while another menu was in front: the deletion date, the id, the
// last sync, the auto-sync switch and the subscription button.
void ProfileMenu::ShowInstance() {
    TypedMenu::ShowInstance();
    if (buyAvatarNode) {
        // The avatar may have become the player's in the meantime, and then there is nothing left
        // to sell. Otherwise the tile is handled as if clicked again, which sets the price and the
        // place of the buy button anew.
        if (buyAvatarNode->avatar && buyAvatarNode->avatar->Owned()) {
            buyAvatarNode = nullptr;
        } else {
            OnTabClick(buyAvatarNode.Get());
        }
    }
    PlayerProfileData& user = PlayerDB::User();
    ShowDeletedDate();
    if (userId) {
        userId->SetTextFormat("Profile.UserIdFormat", user.GetRemoteID());
    }
    if (syncButton) {
        syncButton->ToDate(user.lastSync);
    }
    if (autoSync) {
        autoSync->GetSceneObject().SetActive(user.IsRemotePlayer() && !user.AccountDeleted());
    }
    RefreshAccountButtons();
}

void ProfileMenu::OnEnable() {
    TypedMenu::OnEnable();
    // Read by the delayed call in OnBuyClick, which leaves the buy button alone while the menu is
    // disabled.
    Enabled = true;
    if (manageSubscriptionButton) {
        manageSubscriptionButton->AddListener(Callback<>(this, &ProfileMenu::OnManageSubscriptionClick));
    }
    // Added and removed along with the enabled state, so a disabled menu hears of no status
    // changes and enabling it again does not add a second listener.
    SubscriptionState::OnSubscriptionStatusChange.Add(this, &ProfileMenu::OnSubscriptionStatusChange);
}

void ProfileMenu::OnDisable() {
    TypedMenu::OnDisable();
    Enabled = false;
    if (manageSubscriptionButton) {
        manageSubscriptionButton->RemoveListener(Callback<>(this, &ProfileMenu::OnManageSubscriptionClick));
    }
    SubscriptionState::OnSubscriptionStatusChange.Remove(this, &ProfileMenu::OnSubscriptionStatusChange);
}

void ProfileMenu::OnSubscriptionStatusChange(SubscriptionStatus status) {
    (void)status;
}

void ProfileMenu::OnDestroy() {
    if (signInButton) {
        signInButton->RemoveListener(Callback<>(this, &ProfileMenu::SignInButtonClick));
    }
    if (buyAvatarButton) {
        buyAvatarButton->RemoveListener(Callback<>(this, &ProfileMenu::OnBuyClick));
    }
    if (syncButton) {
        syncButton->RemoveListener(Callback<>(this, &ProfileMenu::OnSyncClick));
    }
    if (resetButton) {
        resetButton->RemoveListener(Callback<>(this, &ProfileMenu::OnResetClick));
    }
    if (copyIdButton) {
        copyIdButton->RemoveListener(Callback<>(this, &ProfileMenu::OnCopyUserIdClick));
    }
    // The country data is a shared static resource, so it would stay loaded after the menu without
    // this call.
    OstrelLib::ResourceSingleton::Resource<Core::Extra::Countries>::UnloadStatic();
    TypedMenu::OnDestroy();
}

// Previews the clicked avatar on the racer card, then takes one of four cases. An owned avatar
// becomes current, while one locked by level and one with a price of zero or less only hide the
// buy button; an avatar for sale brings the button up. The base class hears of the click in all
// four, but not when the button is no tile or the tile has no avatar.
void ProfileMenu::OnTabClick(UI::ITabButton* button) {
    auto* node = dynamic_cast<AvatarNode*>(button);
    if (node == nullptr || !node->avatar) {
        return;
    }
    if (racerCard && racerCard->avatar) {
        ::UIOstrelSprite& picture = *racerCard->avatar;
        picture.SetSpriteName(node->avatar->spriteName);
        // Read before it is changed, so that the fade ends where the picture stood. With an alpha
        // of 1 the picture drops to 0.9 and climbs back within 0.3 seconds.
        const float alpha = picture.Alpha();
        picture.SetAlpha(PreviewAlpha);
        WidgetTweenExtensions::DOFade(picture, alpha, PreviewFadeSeconds);
        // From reverses the tween: the picture starts at 1.06 and shrinks to the scale it has now.
        WidgetTweenExtensions::DOScale(picture, PreviewScale, PreviewScaleSeconds).From();
    }
    if (node->owned) {
        node->avatar->SetCurrent();
        // Choosing an owned avatar gives up the one waiting to be bought, so a later buy click
        // cannot reach it.
        buyAvatarNode = nullptr;
        currentNode = node;
        if (buyAvatarButton) {
            buyAvatarButton->Hide(true);
        }
    } else if (node->levelRequired) {
        if (buyAvatarButton) {
            buyAvatarButton->Hide(true);
        }
    } else if (node->price <= 0) {
        if (buyAvatarButton) {
            buyAvatarButton->Hide(true);
        }
        buyAvatarNode = nullptr;
    } else {
        buyAvatarNode = node;
        if (buyAvatarButton) {
            buyAvatarButton->SetIngamePrice(*node->avatar);
            // The button goes below the picture, along the picture's own up direction so that it
            // follows a tilted tile. With the picture at (2, 5, 0), up at (0, 1, 0) and a drop of
            // d, it is shown at (2, 5 - d, 0). A tile without a picture uses its own position and
            // the plain upward axis.
            engine::Vector3 place = node->GetTransform().Position();
            engine::Vector3 up{0.0f, 1.0f, 0.0f};
            if (node->avatarImage) {
                place = node->avatarImage->GetTransform().Position();
                up = node->avatarImage->GetTransform().Up();
            }
            buyAvatarButton->Show(place - up * BuyButtonDrop);
        }
    }
    TypedMenu::OnTabClick(button);
}

// Unlocks the tile that OnTabClick left in buyAvatarNode. Unlock either gives the player the
// avatar or opens the offers, and its answer decides how the button goes on.
void ProfileMenu::OnBuyClick() {
    if (!buyAvatarNode || !buyAvatarButton) {
        return;
    }
    buyAvatarButton->Hide(true);
    // Takes no clicks during the purchase and, after a success, for BuyButtonPause more. When the
    // offers open instead, it is enabled again at once.
    buyAvatarButton->SetInteractable(false);
    if (!buyAvatarNode->Unlock()) {
        // buyAvatarNode is kept on this path, so ShowInstance can offer the same avatar again when
        // the menu comes back.
        buyAvatarButton->SetInteractable(true);
        return;
    }
    // Unlock has already drawn the mark on the new tile; the tile worn until now loses its own and
    // can be clicked again.
    if (currentNode) {
        currentNode->Unequip();
    }
    const engine::Ref<ProfileMenu> self = this;
    engine::Tweens::DelayedCall(BuyButtonPause, [self] {
        // A menu disabled meanwhile keeps the button disabled.
        if (self && self->Enabled && self->buyAvatarButton) {
            self->buyAvatarButton->SetInteractable(true);
        }
    });
    // Logged before the reference is cleared, because the name and the id are read through it.
    FB::LogPurchaseAvatar(buyAvatarNode->avatar->spriteName, buyAvatarNode->avatar->Id);
    buyAvatarNode = nullptr;
}

void ProfileMenu::OnManageSubscriptionClick() {
    // The page opener is bound without the menu, so the positive button works even if the menu is
    // gone by then.
    ConfirmationDialog::Create("Button.SUB_MANAGE", "Dialog.Msg.SubManagement")
        .SetPositiveButton("Button.GOOGLE", Callback<>(&ProfileMenu::OpenSubscriptionPage))
        .SetNegativeButton("Button.CANCEL")
        .Display();
}

void ProfileMenu::OpenSubscriptionPage() {
    if (const std::string page = SubscriptionPageAddress(); !page.empty()) {
        engine::Application::OpenURL(page);
    }
}

// Switching off is stored at once, and so is switching on after the question has been answered
// before. Otherwise nothing is stored until the dialog is answered. Either answer sets
// tutorial_autosync, so the question does not come back.
void ProfileMenu::OnAutoSyncSwitch(bool on) {
    if (!on || PlayerDB::Misc().tutorial_autosync) {
        PlayerDB::User().autoSync = on;
        return;
    }
    ConfirmationDialog::Create("Dialog.Title.AutoSync", "Dialog.Msg.AutoSync")
        .SetPositiveButton("Button.CONFIRM", Callback<>(this, &ProfileMenu::ConfirmAutoSync))
        .SetNegativeButton("Button.CANCEL", Callback<>(this, &ProfileMenu::CancelAutoSync))
        .Display();
}

void ProfileMenu::ConfirmAutoSync() {
    PlayerDB::User().autoSync = true;
    PlayerDB::Misc().tutorial_autosync = true;
}

void ProfileMenu::CancelAutoSync() {
    PlayerDB::User().autoSync = false;
    PlayerDB::Misc().tutorial_autosync = true;
    if (autoSync) {
        // The player has already moved the switch to on, so it is put back to match the stored
        // value. Should this reach OnAutoSyncSwitch, off is stored without a dialog.
        autoSync->SetState(false, true);
    }
}

// Keeps the pair exclusive: one of the two is shown and the other hidden, so a lost connection
// puts the sign-in where the sync was.
void ProfileMenu::ShowSignIn(bool shown) {
    UI::SetShown(signInButton.Get(), shown);
    UI::SetShown(syncButton.Get(), !shown);
}

// Checks what a sync needs in turn: the game services, the server, then whether the cloud account
// was deleted. Only after these does it start. A player with a remote profile syncs at once, while
// a local one is asked first.
void ProfileMenu::OnSyncClick() {
    UI::UIHighlightButton::Close(true);
    PlayerProfileData& user = PlayerDB::User();
    if (!user.IsConnectedToGameServices()) {
        ShowSignIn(true);
        UI::Notify::Error(SignGmsNotice());
        return;
    }
    if (!OstrelCloud::IsServerAvailable()) {
        UI::Notify::Error("Notify.Err.ServerBussy");
        return;
    }
    if (user.RemoteAccountDeleted()) {
        AskCreateDeletedProfile();
        return;
    }
    if (user.IsRemotePlayer()) {
        StartSync();
        return;
    }
    ConfirmationDialog::Create("Dialog.Title.ProfileSync", "Dialog.Msg.AskProfileSync")
        .SetPositiveButton("Button.CONTINUE", Callback<>(this, &ProfileMenu::StartSync))
        .SetNegativeButton("Button.CANCEL")
        .Display();
}

// Reached in two ways: from OnSyncClick when the deletion is already known on the device, and from
// SyncProfileAsync when the cloud answers with DeletedProfile.
void ProfileMenu::AskCreateDeletedProfile() {
    ConfirmationDialog::Create("Dialog.Title.CreateProfile",
                               Strings::LocalizeFormat("Dialog.Msg.CreateDeletedProfile",
                                                       StringUtil::ToDateWithClock(PlayerDB::User().dataDeletedTime)))
        .SetPositiveButton("Button.CREATE", Callback<>(this, &ProfileMenu::StartUpload))
        .SetNegativeButton("Button.CANCEL")
        .Display();
}

void ProfileMenu::ShowSuspended() {
    ConfirmationDialog::Create("Dialog.Title.Suspended", "Dialog.Msg.Suspended")
        .SetPositiveButton("Button.COPYID", Callback<>(this, &ProfileMenu::CopyIdOfSuspended))
        .Display();
}

void ProfileMenu::CopyIdOfSuspended() {
    engine::Clipboard::SetText(PlayerDB::User().GetRemoteID());
    // Once the id is copied the menu takes no more input, so no further sync can be started from
    // it.
    SetInteractable(false);
}

// Redraws the account lines after a sync. A first sync can turn a local player into a remote one,
// so the id and the auto-sync switch are brought up to date along with the date.
void ProfileMenu::RefreshAccountLines() {
    PlayerProfileData& user = PlayerDB::User();
    if (syncButton) {
        syncButton->ToDate(user.lastSync);
    }
    if (userId) {
        userId->SetTextFormat("Profile.UserIdFormat", user.GetRemoteID());
    }
    if (autoSync) {
        autoSync->GetSceneObject().SetActive(user.IsRemotePlayer());
    }
}

// Asks the cloud to sync and acts on its answer. The request, the conflict menu and the notice can
// all outlast this menu, so self is tested after them before a member is used.
engine::Task<void> ProfileMenu::SyncProfileAsync() {
    const engine::Ref<ProfileMenu> self = this;
    UI::LoadingCover::Show("Cover.SyncingProfile");
    co_await engine::DelayMs(SyncDelayMs);
    try {
        const CloudResponse response = co_await OstrelCloud::SyncWithCloud(SyncLocation, true, false);
        UI::LoadingCover::Hide();
        if (!self) {
            co_return;
        }
        switch (response) {
        case CloudResponse::AccountConflict:
            // Set back before the conflict menu opens, because a choice left from an earlier
            // conflict would end the loop below at once.
            state = ProfileResponse::Pending;
            ProfileSyncMenu::Display(this);
            // self is tested before state on each turn: state is a member and cannot be read once
            // the menu is gone.
            while (self && state == ProfileResponse::Pending) {
                co_await engine::NextFrame();
            }
            if (self && state == ProfileResponse::Upload) {
                RefreshAccountLines();
            }
            break;
        case CloudResponse::Downloaded:
            // The id is rebuilt from the cloud user's number, encrypted, as the device now holds
            // the downloaded profile. If the encryption gives no value, the id becomes empty.
            PlayerDB::User().ID =
                OstrelLib::Utils::CryptoUtil::Encrypt(std::to_string(OstrelCloud::RemoteUser.uid)).value_or("");
            co_await UI::Notify::MessageAsync("Notify.Msg.Downloaded", NoticeSeconds);
            Core::GameManager::ReloadGameAsync();
            // The notice was waited for and a reload has been started since the last test, so self
            // is tested again before the menu closes itself.
            if (self) {
                OnBackPressed();
            }
            break;
        case CloudResponse::Success:
            UI::Notify::Message("Notify.Msg.Uploaded");
            RefreshAccountLines();
            break;
        case CloudResponse::GMSSignInError:
            // Both this answer and the wrong-user one below bring the sign-in button back, so the
            // player can connect again.
            ShowSignIn(true);
            ConfirmationDialog::Create("Dialog.Title.Error", "Dialog.Msg.PlayServicesErr")
                .SetPositiveButton("Button.OK")
                .SetCloseButton()
                .Display();
            break;
        case CloudResponse::GMSWrongUser:
            ShowSignIn(true);
            // The cloud copy's holder is shown as written, never as markup.
            ConfirmationDialog::Create(
                "Dialog.Title.WrongUser",
                Strings::LocalizeFormat("Dialog.Msg.WrongUserFormat",
                                        Unmarked(OstrelCloud::RemoteSummary().GetAccountHolder())))
                .SetPositiveButton("Button.OK")
                .Display();
            break;
        case CloudResponse::DeletedProfile:
            // The date is drawn only when the profile itself is marked as deleted; the offer to
            // create it again follows in either case.
            if (PlayerDB::User().AccountDeleted()) {
                ShowDeletedDate();
            }
            AskCreateDeletedProfile();
            break;
        case CloudResponse::UserBlocked:
            ShowSuspended();
            break;
        default:
            // The remaining answers share this road. An empty text means that the answer has no
            // notice, and then nothing is shown.
            if (const std::string notice = Strings::GetNotificationErrorFromCloudResponse(response); !notice.empty()) {
                UI::Notify::Error(notice, SyncErrorSeconds);
            }
            break;
        }
    } catch (const std::exception& error) {
        // An exception from the request skips the hiding above, so the cover has to be taken down
        // here as well.
        UI::LoadingCover::Hide();
        UI::PopupMenu::ShowErrorDialog("Dialog.Msg.Unexpected", error.what(), 0.0f);
    }
}

engine::Task<void> ProfileMenu::UploadAsync() {
    const engine::Ref<ProfileMenu> self = this;
    co_await UI::LoadingCover::ShowAsync("Cover.ConnectingServer");
    try {
        const CloudResponse response = co_await OstrelCloud::Upload(UploadLocation, true);
        // Hidden before self is tested, so that the cover goes even when the menu has been
        // destroyed.
        UI::LoadingCover::Hide();
        if (!self) {
            co_return;
        }
        if (response == CloudResponse::Success) {
            UI::Notify::Message("Notify.Msg.Uploaded");
            if (syncButton) {
                syncButton->ToDate(PlayerDB::User().lastSync);
            }
            if (resetButton) {
                // The profile is in the cloud again, so the date of deletion no longer applies.
                resetButton->SetTextRaw("");
            }
            if (autoSync) {
                autoSync->GetSceneObject().SetActive(PlayerDB::User().IsRemotePlayer());
            }
        } else if (response == CloudResponse::UserBlocked) {
            ShowSuspended();
        } else if (response == CloudResponse::GMSSignInError) {
            ShowSignIn(true);
            UI::Notify::Error(SignGmsNotice(), NoticeSeconds);
        } else if (const std::string notice = Strings::GetNotificationErrorFromCloudResponse(response);
                   !notice.empty()) {
            UI::Notify::Error(notice, UploadErrorSeconds);
        }
    } catch (const std::exception& error) {
        // An exception here is only logged, while the sync shows a dialog for it.
        engine::Log::Error("{}: {}", UploadLocation, error.what());
        UI::LoadingCover::Hide();
    }
}

void ProfileMenu::SignInButtonClick() {
    // A click cannot wait for the task, so it is let go. SignInAsync catches and logs standard
    // exceptions itself, since nobody reads its result.
    SignInAsync().Forget();
}

engine::Task<void> ProfileMenu::SignInAsync() {
    const engine::Ref<ProfileMenu> self = this;
    try {
        const SignInStatus status = co_await ManualSignIn();
        // ManualSignIn leaves its cover to the caller. It is hidden before self is tested, so a
        // closed menu does not leave it standing.
        UI::LoadingCover::Hide();
        if (!self) {
            co_return;
        }
        if (status == SignInStatus::Success) {
            // Success only links the account and brings up the sync button. This method asks
            // nothing of the cloud itself, so the player's next step is to press that button.
            ShowSignIn(false);
            PlayerProfileData& user = PlayerDB::User();
            user.SetGmsId(GameServicesManager::Instance().GetUserId());
            // The profile's own name stands for the account here.
            user.gmsName = user.Username();
        } else {
            ShowSignIn(true);
            ConfirmationDialog::Create("Dialog.Title.Error", "Dialog.Msg.PlayServicesErr")
                .SetPositiveButton("Button.OK")
                .SetCloseButton()
                .Display();
        }
    } catch (const std::exception& error) {
        UI::LoadingCover::Hide();
        engine::Log::Error("SignInAsync@ProfileMenu: {}", error.what());
    }
}

void ProfileMenu::OnResetClick() {
    // DeleteProfile makes the same test, so the question matches what will be removed: the
    // device's data alone or the cloud copy as well.
    const char* message = PlayerDB::User().CanSyncWithCloud() ? "Dialog.Msg.ResetRemote" : "Dialog.Msg.ResetLocal";
    ConfirmationDialog::Create("Dialog.Title.DeleteData", message)
        .SetPositiveButton("Button.DELETE", Callback<>(this, &ProfileMenu::StartDelete))
        .SetNegativeButton("Button.CANCEL")
        .Display();
}

// Removes the cloud copy if there is one, then the device's data, and reloads the game. After its
// waits it uses only static calls and its own variables, so it needs no Ref to the menu.
engine::Task<void> ProfileMenu::DeleteProfile() {
    // Asked before anything is removed, because the reset can change the answer and the last
    // notice still needs the old one.
    const bool isLocal = !PlayerDB::User().CanSyncWithCloud();
    UI::LoadingCover::Show("Cover.DeletingProfile");
    try {
        // The device's data goes only once the server has let go of the cloud copy.
        if (!isLocal && !co_await OstrelCloud::DeleteProfile()) {
            UI::LoadingCover::Hide();
            UI::Notify::Error(PlayerDB::User().IsConnectedToGameServices() ? "Notify.Err.DeleteProfile"
                                                                           : SignGmsNotice());
            co_return;
        }
        PlayerDB::ResetData();
        // Holds the cover for another two seconds after the reset before the notice appears.
        co_await engine::DelayMs(DeleteWaitMs);
        UI::LoadingCover::Hide();
        co_await UI::Notify::MessageAsync(isLocal ? "Notify.Msg.ResetDataLocal" : "Notify.Msg.ResetData",
                                          ResetNoticeSeconds);
        // Comes after the notice has been waited for, so the reload does not cut it short.
        Core::GameManager::ReloadGameAsync();
    } catch (const std::exception& error) {
        UI::LoadingCover::Hide();
        engine::Log::Error("DeleteProfile@ProfileMenu: {}", error.what());
    }
}

void ProfileMenu::OnCopyUserIdClick() {
    engine::Clipboard::SetText(PlayerDB::User().GetRemoteID());
    if (!copyIdButton) {
        return;
    }
    copyIdButton->SetText("Button.COPIED");
    // The delayed call holds a Ref to the button alone. It puts the text back without needing the
    // menu and does nothing if the button is gone.
    const engine::Ref<UI::UIOstrelButton> button = copyIdButton;
    engine::Tweens::DelayedCall(CopiedSeconds, [button] {
        if (button) {
            button->SetText("Button.COPY");
        }
    });
}

// An open country picker takes the back press and the menu stays. Otherwise the menu closes,
// provided BackPressCloses allows it.
void ProfileMenu::OnBackPressed() {
    if (UICountryPicker* picker = UICountryPicker::current.Get()) {
        picker->OnBackPressed();
        return;
    }
    if (!BackPressCloses()) {
        return;
    }
    SmoothClose(
        [] {
            UI::MenuSystem* system = UI::MenuSystem::Instance();
            // With no earlier menu to go back to, the game is sent to the main menu phase so that
            // the player does not end up on an empty screen.
            if (system != nullptr && system->GetPrevMenu() == nullptr) {
                if (Core::GameManager* manager = Core::GameManager::Self()) {
                    manager->ChangeGamePhase(Core::Phase::MAIN_MENU);
                }
            }
        },
        true);
}

} // namespace Module::Online
