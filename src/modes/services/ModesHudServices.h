#pragma once

#include "data/services/ServiceSlot.h"

namespace engine {
class SceneObject;
}

namespace Module::Core {

// What the game modes ask of the in-race HUD beyond what the race core asks. The HUD installs its implementation;
// without one there is no frame-rate probe and no finish menu.
class ModesHudServices : public ServiceSlot<ModesHudServices> {
public:
    virtual ~ModesHudServices() = default;

    // Adds the first race's frame-rate probe (Benchmark) to the object; false when there is none to add.
    virtual bool AddFrameRateProbe(engine::SceneObject& object) {
        (void)object;
        return false;
    }
    // Every racer has finished: the finish menu, when it is open, says so (FinishMenu.AllRacersFinished).
    virtual void AllRacersFinished() {}
};

} // namespace Module::Core
