#pragma once

#include "race/services/RaceHudServices.h"

namespace Module::UI {

// What the HUD provides to the race core; installed at boot.
class HudServices : public Core::RaceHudServices {
public:
    // The main menu's layout editor is open.
    bool ControlSchemeEditorOpen() override;

    // Fills every slot the HUD provides.
    static void Install();
};

} // namespace Module::UI
