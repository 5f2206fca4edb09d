#pragma once

#include "engine/core/Object.h"
#include "ui/menus/TypedMenu.h"

#include <string>

namespace Module::UI {

class UIOstrelButton;

// The paused race: resume (through the start counter), settings over it, and exit. While it is up the screen may
// sleep after three minutes. In the tutorial there is no way out, and the grid closes up over the missing exit.
// Template data: {"type": "PauseMenu", child paths "resumeButton", "exitButton", "settingsButton"}.
class PauseMenu : public TypedMenu<PauseMenu, Ingame> {
public:
    static constexpr const char* TypeName = "PauseMenu";
    static constexpr int PausedSleepSeconds = 180;
    static constexpr float SettingsFadeSeconds = 0.15f;
    static constexpr float ShowAgainFadeSeconds = 0.2f;

    engine::Ref<UIOstrelButton> resumeButton;
    engine::Ref<UIOstrelButton> exitButton;
    engine::Ref<UIOstrelButton> settingsButton;
    // The screen's sleep time-out in force when the menu was enabled.
    int sleepTimeout = 0;

    void OnResumeClick();
    void OnExitClick();
    void OnSettingsClick();
    // Back from the settings: shown again, faded in and interactable.
    void ShowInstance() override;
    void OnBackPressed() override { OnResumeClick(); }

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string resumePath = "Buttons/Resume";
    std::string exitPath = "Buttons/Exit";
    std::string settingsPath = "Buttons/Settings";
};

} // namespace Module::UI
