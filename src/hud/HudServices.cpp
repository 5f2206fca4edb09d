#include "hud/HudServices.h"

#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "hud/editors/EditControlSchemeMenu.h"
#include "hud/ingame/Counter.h"
#include "hud/ingame/IngameMenu.h"

#include <utility>

namespace Module::UI {

void UiHud::CloseCounter() {
    Counter::Close();
}

bool HudServices::CounterShowing() {
    return Counter::current.Get() != nullptr;
}

void HudServices::OpenCounter(float delay, std::function<void()> onCounted) {
    Callback<> callback;
    if (onCounted) {
        callback.Add(nullptr, std::move(onCounted));
    }
    Counter::Open(delay, std::move(callback));
}

bool HudServices::IngameMenuOpen() {
    return IngameMenu::Instance() != nullptr;
}

void HudServices::ShowIngameMenu() {
    IngameMenu::Show();
}

void HudServices::IngameMenuUpdate(float deltaTime) {
    if (IngameMenu* menu = IngameMenu::Instance()) {
        menu->OnUpdate(deltaTime);
    }
}

void HudServices::IngameMenuSlowUpdate(float deltaTime) {
    if (IngameMenu* menu = IngameMenu::Instance()) {
        menu->OnSlowUpdate(deltaTime);
    }
}

bool HudServices::ControlSchemeEditorOpen() {
    return EditControlSchemeMenu::Instance() != nullptr;
}

void HudServices::Install() {
    static HudServices hud;
    static UiHud ui;
    hud.controlsAtlas = engine::Resources::Load<engine::UIAtlas>("ControlsAtlas");
    Core::RaceHudServices::Install(&hud);
    ::UiHudServices::Install(&ui);
}

} // namespace Module::UI
