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
class UIOstrelButton;
} // namespace Module::UI

namespace Module::Online {

class MailBadge;

// The menu scene's hub: the career, events, versus and free-race buttons with each mode's progress, the mail and
// "new events" badges, the first-menu guide to the first career race, the rating request and the exit question.
// Template data: {"type": "MainMenu", child paths "mail", "vsButton", "eventsButton", "careerButton",
// "freeRaceButton", "gamePassButton", "privacyPolicyButton"}.
class MainMenu : public UI::TypedMenu<MainMenu, UI::Main> {
public:
    static constexpr const char* TypeName = "MainMenu";
    static constexpr float WelcomeDelay = 0.3f;
    static constexpr float Welcome1Hold = 4.0f;
    static constexpr float Welcome2Hold = 8.0f;
    static constexpr float FirstPlayHold = 100.0f;
    static constexpr float RateUsExtraDelay = 0.1f;
    static constexpr const char* QuitLocation = "Manual Quit";

    engine::Ref<MailBadge> mail;
    engine::Ref<UI::UIOstrelButton> vsButton;
    engine::Ref<UI::UIOstrelButton> eventsButton;
    engine::Ref<UI::UIHighlightButton> careerButton;
    engine::Ref<UI::UIOstrelButton> freeRaceButton;
    engine::Ref<UI::UIOstrelButton> gamePassButton;
    engine::Ref<engine::SceneObject> privacyPolicyButton;

    void ShowInstance() override;
    void OnBackPressed() override;
    void OnCreated() override;

    void OnEventsClick();
    void OnGamePassClick();
    void OnCareerClick();
    void OnVsClick();
    void OnFreeRaceClick();

    // Completes when the menu can take over the screen.
    engine::Task<void> WaitToShow();
    // Saves the player data and ends the process.
    static void Quit();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Paths {
        std::string mail = "MailButton/Badge", vsButton = "Grid/VsButton", eventsButton = "Grid/EventsButton",
                    careerButton = "Grid/CareerButton", freeRaceButton = "Grid/FreeRaceButton",
                    gamePassButton = "Grid/GamePassButton", privacyPolicyButton = "Grid/PrivacyButton";
    } paths;

    void FindParts();
    void AddListeners();
    void RemoveListeners();
    void ShowProgress();
    void ShowEventsBadge();
    void ShowPrivacyPolicyButton();
    engine::Task<void> ShowTutorialAsync();
    engine::Task<void> WelcomeOldPlayer();
    engine::Task<void> GuideToFirstRace();
    engine::Task<void> AskRateUsAsync();
    engine::Task<void> OpenVSAsync();
    engine::Task<void> OpenFreeRaceAsync();
    // The player's name for a narrator text, never read as markup.
    static std::string PlayerName();
};

} // namespace Module::Online
