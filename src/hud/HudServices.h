#pragma once

#include "engine/core/Object.h"
#include "race/services/RaceHudServices.h"
#include "ui/services/HudServices.h"

#include <memory>

namespace engine {
class Prefab;
class UIAtlas;
} // namespace engine

namespace Module::UI {

// What the HUD provides to the UI framework; installed at boot with HudServices.
class UiHud : public ::UiHudServices {
public:
    void CloseCounter() override;
};

// What the HUD provides to the race core; installed at boot. The race types' explanation overlay is the one
// (GameTypeTutorialMenu) the template handed out here carries, and the first race's tutorial settings are the
// ones it is given.
class HudServices : public Core::RaceHudServices {
public:
    static constexpr const char* TutorialOverlayName = "GameTypeTutorialOverlay";

    HudServices();
    ~HudServices() override;

    // The first race's settings the tutorial's asset would hold.
    Core::TutorialRaceSettings tutorialSettings;

    // The services installed at boot.
    static HudServices& Installed();
    // The explanation overlay's template for the race types.
    const engine::Prefab& TutorialTemplate() const { return *tutorialTemplate; }

    bool CounterShowing() override;
    void OpenCounter(float delay, std::function<void()> onCounted) override;

    bool IngameMenuOpen() override;
    void ShowIngameMenu() override;
    void IngameMenuUpdate(float deltaTime) override;
    void IngameMenuSlowUpdate(float deltaTime) override;

    // The main menu's layout editor is open.
    bool ControlSchemeEditorOpen() override;

    bool LeaveMatchMenuOpen() override;
    void DisplayLeaveMatchMenu(bool autoLeave) override;
    void ShowPauseMenu() override;

    bool GameTypeTutorialOpen() override;
    void StartGameTypeTutorial(bool withLetterBoxes, std::function<void()> onComplete) override;
    void ShowFinishMenu() override;
    void ShowFinishPanel(float closeDelay) override;
    void CloseFinishMenu() override;
    Core::TutorialRaceSettings TutorialSettings() override { return tutorialSettings; }

    // Fills every slot the HUD provides.
    static void Install();

private:
    // The race controls' and the gauges' atlases stay loaded while the HUD's services are installed: a sprite holds
    // its atlas by a plain pointer, and the level load's unloading of unused assets must not free it under a HUD
    // still drawn.
    engine::Ref<const engine::UIAtlas> controlsAtlas;
    engine::Ref<const engine::UIAtlas> hudAtlas;
    std::unique_ptr<engine::Prefab> tutorialTemplate;
};

} // namespace Module::UI
