#pragma once

#include "modes/services/ModesHudServices.h"

namespace Module::UI {

// What the HUD provides to the game modes; installed at boot with HudServices.
class ModesHud : public Core::ModesHudServices {
public:
    bool AddFrameRateProbe(engine::SceneObject& object) override;
    // The finish menu hears that every racer has finished.
    void AllRacersFinished() override;
};

} // namespace Module::UI
