#pragma once

#include "engine/core/Object.h"
#include "engine/tasks/Task.h"
#include "ui/menus/TypedMenu.h"

#include <string>

namespace engine {
class SceneObject;
}

namespace Module::UI {
class UIHighlightButton;
}

namespace Module::Online {

class CountrySelector;
class UsernameInputField;

// The profile creation after the first race: sign in to the game services (which may bring back a cloud profile),
// or choose a name and a country and create a local profile; either way on to the main menu. The back key only
// cancels an open country picker. Template data: {"type": "CreateProfileMenu", child paths "localSaveInfo",
// "googlesignInButton", "appleSignInButton", "saveButton"}; the name field and the selector are found below it.
class CreateProfileMenu : public UI::TypedMenu<CreateProfileMenu, UI::Main> {
public:
    static constexpr const char* TypeName = "CreateProfileMenu";
    static constexpr float NarratorHold = 3.6f;
    static constexpr float NarratorDelay = 0.3f;
    static constexpr int FetchDelayMs = 1000;
    static constexpr const char* SignInLocation = "SignInAsync@CreateProfile";

    engine::Ref<engine::SceneObject> localSaveInfo;
    engine::Ref<UI::UIHighlightButton> googlesignInButton;
    engine::Ref<UI::UIHighlightButton> appleSignInButton;
    engine::Ref<UI::UIHighlightButton> saveButton;
    engine::Ref<UsernameInputField> usernameField;
    engine::Ref<CountrySelector> countrySelector;
    engine::Ref<UI::UIHighlightButton> gmsSignInButton;
    bool signedIn = false;
    bool tutorialShown = false;

    // The name, or the country, was chosen by the player or the game services.
    static bool UsernameOk();
    static bool CountryOk();

    void OnShowAnimComplete() override;
    void OnBackPressed() override;
    void OnCreated() override;

    void OnCreateClick();
    void OnSignInClick();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnDestroy() override;

private:
    void OnUsernameChange(std::string name, bool accepted);
    void OnCountrySelected();
    void GameServicesSignedIn();
    void OnNarratorDone();
    void CreateLocalUser();
    void GoToMainMenu();
    void HighlightSave();
    void OpenCountrySelector();
    engine::Task<void> SignInAsync();
    engine::Task<void> SignInFailed();

    std::string localSaveInfoPath = "LocalSaveInfo";
    std::string googlesignInButtonPath = "GoogleSignInButton";
    std::string appleSignInButtonPath = "AppleSignInButton";
    std::string saveButtonPath = "SaveButton";
};

} // namespace Module::Online
