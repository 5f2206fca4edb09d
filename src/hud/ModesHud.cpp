#include "hud/ModesHud.h"

#include "engine/core/SceneObject.h"
#include "hud/tutorial/Benchmark.h"

namespace Module::UI {

bool ModesHud::AddFrameRateProbe(engine::SceneObject& object) {
    object.AddComponent<Tutorial::Benchmark>();
    return true;
}

} // namespace Module::UI
