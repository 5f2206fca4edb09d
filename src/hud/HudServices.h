#pragma once

#include "engine/core/Object.h"
#include "race/services/RaceHudServices.h"
#include "ui/services/HudServices.h"

namespace engine {
class UIAtlas;
}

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

private:
    // The race controls' atlas stays loaded while the HUD's services are installed: a sprite holds its atlas by a
    // plain pointer, and the level load's unloading of unused assets must not free it under a HUD still drawn.
    engine::Ref<const engine::UIAtlas> controlsAtlas;
};

} // namespace Module::UI
