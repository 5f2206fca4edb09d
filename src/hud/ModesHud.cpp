/*
 * Adds the Benchmark component on request and passes the all-finished signal to the finish menu,
 * if there is one.
 */
#include "hud/ModesHud.h"

#include "engine/core/SceneObject.h"
#include "hud/finish/FinishMenu.h"
#include "hud/tutorial/Benchmark.h"

namespace Module::UI {

bool ModesHud::AddFrameRateProbe(engine::SceneObject& object) {
    object.AddComponent<Tutorial::Benchmark>();
    return true;
}

void ModesHud::AllRacersFinished() {
    if (FinishMenu* menu = FinishMenu::Instance()) {
        menu->AllRacersFinished();
    }
}

} // namespace Module::UI
