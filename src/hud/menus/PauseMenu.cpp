/*
 * Handles the menu shown over a paused race. The buttons are found in OnCreate, their listeners
 * live from OnEnable to OnDisable, and each click passes the work on: resume and exit to the game
 * manager, settings to a menu laid over this one. Opening the settings fades this panel out
 * without closing it, and ShowInstance brings it back. The screen's sleep time-out is swapped on
 * enabling and put back on resume.
 */
#include "hud/menus/PauseMenu.h"

#include "engine/core/Json.h"
#include "engine/platform/Screen.h"
#include "engine/ui/UIGrid.h"
#include "engine/ui/UIPanel.h"
#include "engine/ui/UITweens.h"
#include "hud/menus/SettingsMenu.h"
#include "race/flow/GameManager.h"
#include "race/flow/RaceModeSeam.h"
#include "ui/widgets/TemplatePart.h"
#include "ui/widgets/UIOstrelButton.h"

namespace Module::UI {

namespace {

// Without a race mode this is false and the exit button stays.
bool InTutorial() {
    return Core::RaceModeSeam::current != nullptr && Core::RaceModeSeam::current->IsTutorial();
}

void FadeOn(engine::UIPanel* panel, float to, float seconds) {
    if (panel != nullptr) {
        // Unscaled time keeps the fade running when the game clock is stopped.
        engine::UITweens::Alpha(*panel, to, seconds).SetUpdate(engine::UpdateType::Unscaled);
    }
}

} // namespace

void PauseMenu::Deserialize(const engine::Json& data) {
    TypedMenu::Deserialize(data);
    resumePath = engine::JsonValue(data, "resumeButton", resumePath);
    exitPath = engine::JsonValue(data, "exitButton", exitPath);
    settingsPath = engine::JsonValue(data, "settingsButton", settingsPath);
}

void PauseMenu::OnCreate() {
    const engine::SceneObject& self = GetSceneObject();
    resumeButton = FindTemplatePart<UIOstrelButton>(self, resumePath);
    exitButton = FindTemplatePart<UIOstrelButton>(self, exitPath);
    settingsButton = FindTemplatePart<UIOstrelButton>(self, settingsPath);
}

void PauseMenu::OnStart() {
    UIOstrelButton* exit = exitButton.Get();
    if (exit == nullptr || !InTutorial()) {
        return;
    }
    // The exit must be switched off before the grid is laid out again, or the grid could still
    // keep a place for it.
    exit->GetSceneObject().SetActive(false);
    UIOstrelButton* settings = settingsButton.Get();
    // The row is reached through the settings button's parent; if that button or the grid is
    // absent, the layout stays as it is.
    engine::Transform* row = settings ? settings->GetTransform().Parent() : nullptr;
    if (engine::UIGrid* grid = row ? row->GetSceneObject().GetComponent<engine::UIGrid>() : nullptr) {
        grid->Reposition();
    }
}

void PauseMenu::OnEnable() {
    // Paired with the removals in OnDisable, so enabling the menu again does not leave a button
    // with two listeners.
    if (UIOstrelButton* resume = resumeButton.Get()) {
        resume->AddListener(Callback<>(this, &PauseMenu::OnResumeClick));
    }
    if (UIOstrelButton* exit = exitButton.Get()) {
        exit->AddListener(Callback<>(this, &PauseMenu::OnExitClick));
    }
    if (UIOstrelButton* settings = settingsButton.Get()) {
        settings->AddListener(Callback<>(this, &PauseMenu::OnSettingsClick));
    }
    // The old value is read before the new one is set; the other way round 180 would be saved and
    // later put back as if it were the normal time-out.
    sleepTimeout = engine::Screen::SleepTimeout();
    engine::Screen::SetSleepTimeout(PausedSleepSeconds);
}

void PauseMenu::OnDisable() {
    TypedMenu::OnDisable();
    if (UIOstrelButton* resume = resumeButton.Get()) {
        resume->RemoveListener(Callback<>(this, &PauseMenu::OnResumeClick));
    }
    if (UIOstrelButton* exit = exitButton.Get()) {
        exit->RemoveListener(Callback<>(this, &PauseMenu::OnExitClick));
    }
    if (UIOstrelButton* settings = settingsButton.Get()) {
        settings->RemoveListener(Callback<>(this, &PauseMenu::OnSettingsClick));
    }
}

void PauseMenu::OnSettingsClick() {
    // The panel turns transparent but the menu stays alive, because the settings menu looks for
    // this instance when it closes and calls ShowInstance on it.
    FadeOn(Panel.Get(), 0.0f, SettingsFadeSeconds);
    SettingsMenu::Show();
}

void PauseMenu::ShowInstance() {
    TypedMenu::ShowInstance();
    FadeOn(Panel.Get(), 1.0f, ShowAgainFadeSeconds);
    // Fading alone would give back a visible panel; this makes its buttons answer again.
    SetInteractable(true);
}

void PauseMenu::OnResumeClick() {
    engine::Screen::SetSleepTimeout(sleepTimeout);
    // Resuming is handed over as the close callback and not called here. The manager is looked up
    // when the callback runs, so no pointer is held during the close.
    SmoothClose(
        [] {
            if (Core::GameManager* manager = Core::GameManager::Self()) {
                manager->ResumeGame();
            }
        },
        false);
}

void PauseMenu::OnExitClick() {
    // This handler changes the phase and does not close the menu itself.
    if (Core::GameManager* manager = Core::GameManager::Self()) {
        manager->ChangeGamePhase(Core::Phase::GAME_ABORTED);
    }
}

} // namespace Module::UI
