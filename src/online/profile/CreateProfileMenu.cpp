/*
 * Takes a new player to the main menu by one of two ways. On the local way the name and country
 * handlers read the stored flags and point to what is still lacking, until OnCreateClick makes the
 * profile. On the other way SignInAsync takes over the game services' name and asks the cloud for
 * a profile; success leaves at once, any other answer goes on through GameServicesSignedIn. Both
 * ways end in GoToMainMenu. The listeners added in OnCreated are taken off in OnDestroy.
 */
#include "online/profile/CreateProfileMenu.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerMiscData.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/tasks/Awaiters.h"
#include "engine/time/Time.h"
#include "modes/extra/Countries.h"
#include "online/backend/OstrelCloud.h"
#include "online/gameservices/GameServicesManager.h"
#include "online/net/NetworkCheck.h"
#include "online/profile/CountrySelector.h"
#include "online/profile/ManualSignIn.h"
#include "online/profile/UICountryPicker.h"
#include "online/profile/UsernameInputField.h"
#include "race/flow/GameManager.h"
#include "ui/overlays/ConfirmationDialog.h"
#include "ui/overlays/LoadingCover.h"
#include "ui/overlays/PopupMenu.h"
#include "ui/widgets/HeaderGiftBoxButton.h"
#include "ui/widgets/TemplateObject.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/TutorialHost.h"
#include "ui/widgets/UIHighlightButton.h"

#include <exception>

namespace Module::Online {

using UI::UIHighlightButton;

bool CreateProfileMenu::UsernameOk() {
    return PlayerDB::User().usernameSetted;
}

bool CreateProfileMenu::CountryOk() {
    return PlayerDB::User().countrySetted;
}

void CreateProfileMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    localSaveInfoPath = engine::JsonValue(data, "localSaveInfo", localSaveInfoPath);
    googlesignInButtonPath = engine::JsonValue(data, "googlesignInButton", googlesignInButtonPath);
    appleSignInButtonPath = engine::JsonValue(data, "appleSignInButton", appleSignInButtonPath);
    saveButtonPath = engine::JsonValue(data, "saveButton", saveButtonPath);
}

void CreateProfileMenu::OnCreated() {
    engine::Time::SetTimeScale(1.0f);
    const engine::SceneObject& owner = GetSceneObject();
    localSaveInfo = UI::FindTemplateObject(owner, localSaveInfoPath);
    googlesignInButton = UI::FindTemplatePart<UIHighlightButton>(owner, googlesignInButtonPath);
    appleSignInButton = UI::FindTemplatePart<UIHighlightButton>(owner, appleSignInButtonPath);
    saveButton = UI::FindTemplatePart<UIHighlightButton>(owner, saveButtonPath);
    usernameField = owner.FindInChildren<UsernameInputField>(true);
    if (usernameField) {
        usernameField->onChange.Add(this, &CreateProfileMenu::OnUsernameChange);
    }
    countrySelector = owner.FindInChildren<CountrySelector>(true);
    if (countrySelector) {
        countrySelector->OnChanged.Add(this, &CreateProfileMenu::OnCountrySelected);
    }
    // Both sign-in buttons start hidden. Only the Google one becomes gmsSignInButton, and it is
    // shown again only to a player who is not connected yet.
    UI::SetShown(appleSignInButton.Get(), false);
    UI::SetShown(googlesignInButton.Get(), false);
    gmsSignInButton = googlesignInButton;
    signedIn = PlayerDB::User().IsConnectedToGameServices();
    UI::SetShown(localSaveInfo.Get(), !signedIn);
    if (!signedIn && gmsSignInButton) {
        gmsSignInButton->SetActive(true);
        gmsSignInButton->AddListener(Callback<>(this, &CreateProfileMenu::OnSignInClick));
    }
    if (saveButton) {
        // Enabled even without a name, because OnCreateClick checks the name itself and highlights
        // the field when it is missing.
        saveButton->SetInteractable(true);
        saveButton->AddListener(Callback<>(this, &CreateProfileMenu::OnCreateClick));
    }
}

void CreateProfileMenu::OnShowAnimComplete() {
    TypedMenu::OnShowAnimComplete();
    // The narrator plays once for each menu object, even if the show animation completes again.
    if (tutorialShown) {
        return;
    }
    tutorialShown = true;
    UI::TutorialHost::GetInstance();
    UI::TutorialHost::Add("Host.CreateProfile", NarratorHold);
    UI::TutorialHost::Play(Callback<>(this, &CreateProfileMenu::OnNarratorDone), NarratorDelay);
}

void CreateProfileMenu::OnNarratorDone() {
    // Only a signed-in player is sent straight to the picker; the others still have the sign-in or
    // the name before them.
    if (signedIn && !CountryOk()) {
        OpenCountrySelector();
    }
}

void CreateProfileMenu::OnBackPressed() {
    // The menu cannot be left by back; only an open picker is cancelled.
    if (UICountryPicker* picker = UICountryPicker::current.Get()) {
        picker->OnBackPressed();
    }
}

void CreateProfileMenu::OnDestroy() {
    if (usernameField) {
        usernameField->onChange.Remove(this, &CreateProfileMenu::OnUsernameChange);
    }
    if (countrySelector) {
        countrySelector->OnChanged.Remove(this, &CreateProfileMenu::OnCountrySelected);
    }
    if (saveButton) {
        saveButton->RemoveListener(Callback<>(this, &CreateProfileMenu::OnCreateClick));
    }
    if (gmsSignInButton) {
        gmsSignInButton->RemoveListener(Callback<>(this, &CreateProfileMenu::OnSignInClick));
    }
    // These two calls let go of shared objects, not of the menu's own, so they come after the
    // listeners are off.
    OstrelLib::ResourceSingleton::Resource<Core::Extra::Countries>::UnloadStatic();
    GameServicesManager::Release();
    TypedMenu::OnDestroy();
}

void CreateProfileMenu::HighlightSave() {
    if (saveButton) {
        saveButton->Highlight(0.0f);
        saveButton->SetInteractable(true);
    }
}

void CreateProfileMenu::OpenCountrySelector() {
    if (countrySelector) {
        countrySelector->OpenSelector();
    }
}

// Steers the player after a name edit. With a name but no country, the save button is enabled and
// the picker opens; with both, the save button is highlighted; without a name, the button is
// disabled and the field highlighted.
void CreateProfileMenu::OnUsernameChange(std::string name, bool accepted) {
    // The stored flag decides, not the edit's answer.
    (void)name;
    (void)accepted;
    if (UsernameOk()) {
        if (saveButton) {
            saveButton->SetInteractable(true);
        }
        if (CountryOk()) {
            HighlightSave();
        } else {
            OpenCountrySelector();
        }
        return;
    }
    if (usernameField) {
        usernameField->Highlight();
    }
    if (saveButton) {
        saveButton->SetInteractable(false);
    }
}

void CreateProfileMenu::OnCountrySelected() {
    // A country alone is not enough: without a name the save button is disabled and the player is
    // sent to the name field.
    if (UsernameOk()) {
        HighlightSave();
        return;
    }
    if (saveButton) {
        saveButton->SetInteractable(false);
    }
    if (usernameField) {
        usernameField->Highlight();
    }
}

void CreateProfileMenu::GameServicesSignedIn() {
    // The sign-in may have changed the stored name, so the field is refreshed before the next step
    // is chosen.
    if (usernameField) {
        usernameField->Refresh();
    }
    if (!CountryOk()) {
        OpenCountrySelector();
    } else {
        HighlightSave();
    }
}

void CreateProfileMenu::OnCreateClick() {
    // Only the name is required here; a missing country does not stop the profile from being
    // created.
    if (UsernameOk()) {
        CreateLocalUser();
    } else if (usernameField) {
        usernameField->Highlight();
    }
}

void CreateProfileMenu::CreateLocalUser() {
    PlayerDB::Misc().TutorialProgressComplete();
    PlayerProfileData& user = PlayerDB::User();
    // A second create keeps the profile's id.
    if (user.ID.empty()) {
        user.CreateLocalUser();
    }
    GoToMainMenu();
}

void CreateProfileMenu::GoToMainMenu() {
    // Set before the menu closes and the phase changes, so that whatever is shown next can find it
    // already on.
    UI::HeaderGiftBoxButton::SetAnimateGiftBox(true);
    Close(false);
    if (Core::GameManager* manager = Core::GameManager::Self()) {
        manager->ChangeGamePhase(Core::Phase::MAIN_MENU);
    }
}

void CreateProfileMenu::OnSignInClick() {
    SignInAsync().Forget();
}

// Signs in, takes over the services' id and name, then tries the first download. The menu may be
// destroyed during a wait, so self is tested after the sign-in and after the download, before
// members are used again.
engine::Task<void> CreateProfileMenu::SignInAsync() {
    const engine::Ref<CreateProfileMenu> self = this;
    try {
        const SignInStatus status = co_await ManualSignIn();
        if (!self) {
            co_return;
        }
        if (status != SignInStatus::Success) {
            co_await SignInFailed();
            co_return;
        }
        UI::SetShown(gmsSignInButton.Get(), false);
        signedIn = true;
        UI::LoadingCover::Show("Cover.ConnectingServer");
        PlayerProfileData& user = PlayerDB::User();
        GameServicesManager& services = GameServicesManager::Instance();
        user.SetGmsId(services.GetUserId());
        // The services' name is taken as it is, without the name rules.
        const std::string name = services.GetUsername();
        user.SetUsername(name);
        user.gmsName = name;
        if (usernameField) {
            usernameField->SetFieldValue(name);
        }
        // Between here and the next test of self only static calls and constants are used, so
        // these waits need no test of their own.
        co_await engine::DelayMs(FetchDelayMs);
        co_await UI::LoadingCover::ShowAsync("Cover.FetchProfile");
        const CloudResponse response = co_await OstrelCloud::FirstDownload(SignInLocation);
        UI::LoadingCover::Hide();
        if (!self) {
            co_return;
        }
        if (response == CloudResponse::Success) {
            PlayerDB::Misc().SkipTutorial();
            GoToMainMenu();
        } else {
            // No profile came down, but the services' name has been handed to the player's data,
            // so only the country is checked next.
            GameServicesSignedIn();
        }
        SetInteractable(true);
    } catch (const std::exception& error) {
        UI::LoadingCover::Hide();
        if (self) {
            SetInteractable(true);
        }
        engine::Log::Error("{}: {}", SignInLocation, error.what());
    }
}

engine::Task<void> CreateProfileMenu::SignInFailed() {
    const engine::Ref<CreateProfileMenu> self = this;
    // ManualSignIn leaves its cover up for the caller; it goes before the dialog is shown.
    UI::LoadingCover::Hide();
    signedIn = false;
    UI::ConfirmationDialog::Create("Dialog.Title.Error", "Dialog.Msg.PlayServicesErr")
        .SetPositiveButton("Button.OK")
        .SetCloseButton()
        .Display();
    // Waits frame by frame until no popup is displayed. The menu can go away in that time, hence
    // the test of self after the loop.
    while (UI::PopupMenu::Displaying()) {
        co_await engine::NextFrame();
    }
    if (!self) {
        co_return;
    }
    SetInteractable(true);
    UI::SetShown(gmsSignInButton.Get(), true);
    if (saveButton) {
        saveButton->SetInteractable(true);
    }
    // Picks up the local way where it stands: a missing name comes first, then a missing country,
    // and with both there the save button is highlighted.
    if (!UsernameOk()) {
        if (usernameField) {
            usernameField->Highlight();
        }
    } else if (CountryOk()) {
        HighlightSave();
    } else {
        OpenCountrySelector();
    }
}

} // namespace Module::Online
