#pragma once

#include "data/services/ServiceSlot.h"

#include <cstdint>
#include <functional>

namespace engine {
class Prefab;
}

namespace Module::Chapters {
class ChapterVariant;
}

namespace Module::Core {

// The tutorial race's fixed setup, from the tutorial settings.
struct TutorialRaceSettings {
    const Chapters::ChapterVariant* chapter = nullptr;
    std::int32_t playerCar = -1;
    std::int32_t rivalCar = -1;
    // The opening cinematic; none without one.
    const engine::Prefab* cinematic = nullptr;
    // The tutorial's menu, made under the menus' root as the cinematic starts; none without one.
    const engine::Prefab* menu = nullptr;
};

// What the race core asks of the in-race HUD (the start counter, the HUD menu, the leave prompt and the pause menu).
// The HUD installs its implementation; without one none of them is ever open and showing them does nothing.
class RaceHudServices : public ServiceSlot<RaceHudServices> {
public:
    virtual ~RaceHudServices() = default;

    // The race-start counter is open (Counter.current).
    virtual bool CounterShowing() { return false; }
    // Shows the counter and starts counting after the delay; onCounted (may be empty) runs at its end.
    virtual void OpenCounter(float delay, std::function<void()> onCounted) {
        (void)delay;
        (void)onCounted;
    }

    // The in-race HUD menu (IngameMenu) is open.
    virtual bool IngameMenuOpen() { return false; }
    virtual void ShowIngameMenu() {}
    virtual void IngameMenuUpdate(float deltaTime) { (void)deltaTime; }
    virtual void IngameMenuSlowUpdate(float deltaTime) { (void)deltaTime; }

    // The leave prompt (LeaveMatchMenu) is open.
    virtual bool LeaveMatchMenuOpen() { return false; }
    // Shows the leave prompt; with autoLeave it reports a lost connection.
    virtual void DisplayLeaveMatchMenu(bool autoLeave) { (void)autoLeave; }

    virtual void ShowPauseMenu() {}

    // The race type's explanation overlay exists (GameTypeTutorialMenu.Instance).
    virtual bool GameTypeTutorialOpen() { return false; }
    // Plays the overlay's explanation; at its end the overlay goes, onComplete (may be empty) runs and the game
    // enters COUNT_DOWN.
    virtual void StartGameTypeTutorial(bool withLetterBoxes, std::function<void()> onComplete) {
        (void)withLetterBoxes;
        (void)onComplete;
    }

    // Shows the finish menu (FinishMenu) at once.
    virtual void ShowFinishMenu() {}
    // FinishMenu.ShowUI: the race type's finish panel, the HUD closed after closeDelay seconds.
    virtual void ShowFinishPanel(float closeDelay) { (void)closeDelay; }
    // Closes the finish menu smoothly.
    virtual void CloseFinishMenu() {}

    // The control-scheme editor is open.
    virtual bool ControlSchemeEditorOpen() { return false; }

    // The tutorial settings' track variant, cars and cinematic; without a tutorial, none of them.
    virtual TutorialRaceSettings TutorialSettings() { return {}; }
};

} // namespace Module::Core
