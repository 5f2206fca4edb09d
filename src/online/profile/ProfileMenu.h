/*
 * Declares the account screen as one object that is at once a typed menu, a tab handler and the
 * holder of an IProfile response state. References to the parts of the screen sit beside default
 * child paths for many of them. Work that takes time is declared as private coroutines, and small
 * Start wrappers launch three of them without waiting.
 */
#pragma once

#include "data/records/SubscriptionStatus.h"
#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "online/menus/IProfile.h"
#include "ui/menus/ITabMenu.h"
#include "ui/menus/TypedMenu.h"

#include <string>
#include <vector>

// Declared in the global namespace, unlike UIOstrelButton below, so the members spell it with a
// leading ::.
class UIOstrelLabel;

namespace engine {
// Forward declarations are enough while the header only names these types in pointers and Ref
// arguments; code that calls into them needs their full headers.
class Prefab;
class Transform;
class UIGrid;
} // namespace engine

namespace Module::UI {
class UIFloatingButton;
class UIHighlightButton;
class UIOstrelButton;
class UISwitch;
} // namespace Module::UI

namespace Module::Online {

class AvatarNode;
class CountrySelector;
class RacerCard;
class UsernameInputField;

// The player's account screen: the racer card with the name field and the country, the totals, the profile id,
// the avatar tiles with their purchase, and the account buttons (sign in, sync now, delete, automatic sync,
// subscription management). Template data: {"type": "ProfileMenu", "avatarPrefab" (the tile's template), child
// paths "container", "buyAvatarButton", "resetButton", "copyIdButton", "syncButton", "manageSubscriptionButton",
// "signInButtonGoogle", "buttonsGrid", "playTime", "posters", "trophies", "carParts", "userId", "autoSync"}.
class ProfileMenu : public UI::TypedMenu<ProfileMenu, UI::Main>, public UI::ITabMenu, public IProfile {
public:
    // Matches the "type" value in the template data, so changing one means changing the other.
    static constexpr const char* TypeName = "ProfileMenu";
    static constexpr float HighlightDelay = 0.4f;
    static constexpr float BuyButtonDrop = 0.22f;
    static constexpr float BuyButtonPause = 2.0f;
    static constexpr float CopiedSeconds = 1.4f;
    static constexpr int SyncDelayMs = 300;
    // Plain text in the form coroutine@class: renaming SyncProfileAsync or the class does not
    // update it.
    static constexpr const char* SyncLocation = "SyncProfileAsync@ProfileMenu";
    static constexpr const char* UploadLocation = "UploadAsync@ProfileMenu";

    // A raw pointer, null until something assigns it, whereas the parts below are held through
    // Ref.
    engine::Prefab* avatarPrefab = nullptr;
    engine::Ref<engine::Transform> container;
    engine::Ref<UI::UIFloatingButton> buyAvatarButton;
    engine::Ref<UI::UIOstrelButton> resetButton;
    engine::Ref<UI::UIOstrelButton> copyIdButton;
    engine::Ref<UI::UIHighlightButton> syncButton;
    engine::Ref<UI::UIOstrelButton> manageSubscriptionButton;
    engine::Ref<UI::UIHighlightButton> signInButtonGoogle;
    engine::Ref<engine::UIGrid> buttonsGrid;
    engine::Ref<::UIOstrelLabel> playTime;
    engine::Ref<::UIOstrelLabel> posters;
    engine::Ref<::UIOstrelLabel> trophies;
    engine::Ref<::UIOstrelLabel> carParts;
    engine::Ref<::UIOstrelLabel> userId;
    engine::Ref<UI::UISwitch> autoSync;
    // This grid, the card, signInButton, the name input and the country field have no path string
    // among the private members and no key in the template data, unlike the fourteen parts above.
    engine::Ref<engine::UIGrid> suitsGrid;
    engine::Ref<RacerCard> racerCard;
    engine::Ref<UI::UIHighlightButton> signInButton;
    engine::Ref<UsernameInputField> usernameInput;
    engine::Ref<CountrySelector> countryField;
    std::vector<engine::Ref<AvatarNode>> avatarNodes;
    engine::Ref<AvatarNode> highlightNode;
    engine::Ref<AvatarNode> buyAvatarNode;
    engine::Ref<AvatarNode> currentNode;
    // Differs from the static HighlightSync() only by its first letter: this is a flag of one
    // instance, false at first.
    bool highlightSync = false;
    ProfileResponse state = ProfileResponse::Pending;
    bool Enabled = false;

    // Opens the menu pointing at its sync or sign-in button, closing the inbox first.
    static void HighlightSync();

    ProfileResponse State() const override { return state; }
    // Only stores the value, with no check and no redraw, so a caller that wants the screen to
    // follow must refresh it separately.
    void SetState(ProfileResponse value) override { state = value; }

    void ShowInstance() override;
    void OnBackPressed() override;
    void OnCreated() override;
    void OnTabClick(UI::ITabButton* button) override;

    void OnSyncClick();
    void SignInButtonClick();
    void OnResetClick();
    void OnCopyUserIdClick();
    void OnManageSubscriptionClick();
    void OnAutoSyncSwitch(bool on);
    void OnSubscriptionStatusChange(SubscriptionStatus status);
    void OnBuyClick();

    // The store's subscription page for the premium plan.
    static std::string SubscriptionPageAddress();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void FindParts();
    void Fill();
    void FillAvatars();
    void HighlightNewAvatars();
    void RefreshAccountLines();
    void RefreshAccountButtons();
    void ShowDeletedDate();
    void ShowSignIn(bool shown);
    void AskCreateDeletedProfile();
    void ShowSuspended();
    void CopyIdOfSuspended();
    void ConfirmAutoSync();
    void CancelAutoSync();
    static void OpenSubscriptionPage();
    // Drops the task, so the caller neither waits for the end nor learns the outcome.
    void StartSync() { SyncProfileAsync().Forget(); }
    void StartUpload() { UploadAsync().Forget(); }
    void StartDelete() { DeleteProfile().Forget(); }
    // A member coroutine keeps the this pointer, not a copy of the menu, so code after a co_await
    // that touches a field relies on the menu still existing.
    engine::Task<void> SyncProfileAsync();
    engine::Task<void> UploadAsync();
    engine::Task<void> SignInAsync();
    engine::Task<void> DeleteProfile();

    std::string containerPath = "Avatars/Scroll/Grid";
    std::string buyAvatarButtonPath = "BuyAvatarButton";
    std::string resetButtonPath = "Buttons/ResetButton";
    std::string copyIdButtonPath = "CopyIdButton";
    std::string syncButtonPath = "Buttons/SyncButton";
    std::string manageSubscriptionButtonPath = "Buttons/ManageSubscriptionButton";
    // The child is called plain SignInButton although the field and key end in Google; the
    // separate signInButton field has no path here.
    std::string signInButtonGooglePath = "Buttons/SignInButton";
    // Also the parent in the default paths of the reset, sync, manage-subscription and sign-in
    // buttons, so renaming that child affects five defaults; the copy and buy buttons lie outside
    // it.
    std::string buttonsGridPath = "Buttons";
    std::string playTimePath = "Totals/PlayTime";
    std::string postersPath = "Totals/Posters";
    std::string trophiesPath = "Totals/Trophies";
    std::string carPartsPath = "Totals/CarParts";
    std::string userIdPath = "UserId";
    std::string autoSyncPath = "AutoSync/Switch";
};

} // namespace Module::Online
