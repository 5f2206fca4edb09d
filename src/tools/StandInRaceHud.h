#pragma once

#include "hud/HudServices.h"

#include <memory>

namespace engine {
class Prefab;
}

namespace Module::Cars {

// The in-race HUD with what a race still lacks of it: a race type's explanation overlay (the template this HUD hands
// out) completes at once and marks its one-time flag, the finish menus are only counted, and the first race's
// tutorial settings are the ones it is given.
class StandInRaceHud : public UI::HudServices {
public:
    static constexpr const char* TutorialOverlayName = "StandInGameTypeTutorial";

    StandInRaceHud();
    ~StandInRaceHud() override;

    // The explanation overlay's template for the race types.
    const engine::Prefab& TutorialTemplate() const { return *tutorialTemplate; }

    int finishMenus = 0;
    int finishPanels = 0;
    int tutorials = 0;

    bool GameTypeTutorialOpen() override;
    void StartGameTypeTutorial(bool withLetterBoxes, std::function<void()> onComplete) override;
    void ShowFinishMenu() override { ++finishMenus; }
    void ShowFinishPanel(float closeDelay) override;
    Core::TutorialRaceSettings TutorialSettings() override { return tutorialSettings; }

    // The first race's settings the tutorial's asset would hold.
    Core::TutorialRaceSettings tutorialSettings;

private:
    std::unique_ptr<engine::Prefab> tutorialTemplate;
};

} // namespace Module::Cars
