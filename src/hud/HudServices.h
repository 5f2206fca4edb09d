#pragma once

#include "race/services/RaceHudServices.h"
#include "ui/services/HudServices.h"

namespace Module::UI {

// What the HUD provides to the UI framework; installed at boot with HudServices.
class UiHud : public ::UiHudServices {
public:
    void CloseCounter() override;
};

// What the HUD provides to the race core; installed at boot.
class HudServices : public Core::RaceHudServices {
public:
    bool CounterShowing() override;
    void OpenCounter(float delay, std::function<void()> onCounted) override;

    bool IngameMenuOpen() override;
    void ShowIngameMenu() override;
    void IngameMenuUpdate(float deltaTime) override;
    void IngameMenuSlowUpdate(float deltaTime) override;

    // The main menu's layout editor is open.
    bool ControlSchemeEditorOpen() override;

    // Fills every slot the HUD provides.
    static void Install();
};

} // namespace Module::UI
