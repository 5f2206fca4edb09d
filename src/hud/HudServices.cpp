#include "hud/HudServices.h"

#include "hud/editors/EditControlSchemeMenu.h"

namespace Module::UI {

bool HudServices::ControlSchemeEditorOpen() {
    return EditControlSchemeMenu::Instance() != nullptr;
}

void HudServices::Install() {
    static HudServices hud;
    Core::RaceHudServices::Install(&hud);
}

} // namespace Module::UI
