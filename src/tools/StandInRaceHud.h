#pragma once

#include "race/services/RaceHudServices.h"

#include <memory>

namespace engine {
class Prefab;
}

namespace Module::Cars {

// The in-race HUD as a headless race needs it: the start counter counts its three seconds on real time and enters
// START, a race type's explanation overlay (the template this HUD hands out) completes at once and marks its
// one-time flag, and the HUD and finish menus are only counted.
class StandInRaceHud : public Core::RaceHudServices {
public:
    // Seconds the counter counts after its delay.
    static constexpr float CountSeconds = 3.0f;
    static constexpr const char* TutorialOverlayName = "StandInGameTypeTutorial";

    StandInRaceHud();
    ~StandInRaceHud() override;

    // The explanation overlay's template for the race types.
    const engine::Prefab& TutorialTemplate() const { return *tutorialTemplate; }

    int ingameMenus = 0;
    int finishMenus = 0;
    int finishPanels = 0;
    int tutorials = 0;
    int counters = 0;

    bool CounterShowing() override { return *counting; }
    void OpenCounter(float delay, std::function<void()> onCounted) override;
    bool IngameMenuOpen() override { return ingameMenus > 0; }
    void ShowIngameMenu() override { ++ingameMenus; }
    bool GameTypeTutorialOpen() override;
    void StartGameTypeTutorial(bool withLetterBoxes, std::function<void()> onComplete) override;
    void ShowFinishMenu() override { ++finishMenus; }
    void ShowFinishPanel(float closeDelay) override;

private:
    std::unique_ptr<engine::Prefab> tutorialTemplate;
    // Shared with the pending count, which ends quietly when the HUD has gone before it.
    std::shared_ptr<bool> counting = std::make_shared<bool>(false);
};

} // namespace Module::Cars
