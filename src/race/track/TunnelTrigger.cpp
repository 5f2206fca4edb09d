/*
 * Passes the player's contact with a tunnel trigger on to the global callbacks, together with the
 * weather flag read from the scene data.
 */
#include "race/track/TunnelTrigger.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/constants/Tags.h"
#include "foundation/events/Callbacks.h"

namespace Module::Core {

void TunnelTrigger::OnTriggerEnter(engine::Collider& other) {
    if (Tags::IsPlayer(&other.GetSceneObject())) {
        Callbacks::OnTunnelTrigger(particleState);
    }
}

// Data without the key leaves the flag as it was.
void TunnelTrigger::Deserialize(const engine::Json& data) {
    particleState = engine::JsonValue(data, "particleState", particleState);
}

} // namespace Module::Core
