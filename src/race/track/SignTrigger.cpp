/*
 * Announces a sign's pace note when the player's car enters the trigger, then destroys the sign's
 * whole object so that it cannot announce again; other colliders leave it in place.
 */
#include "race/track/SignTrigger.h"

#include "engine/core/JsonEnum.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "foundation/constants/Tags.h"
#include "foundation/events/Callbacks.h"

namespace Module::Core {

void SignTrigger::OnTriggerEnter(engine::Collider& other) {
    if (!Tags::IsPlayer(&other.GetSceneObject())) {
        return;
    }
    Callbacks::OnSignTrigger(sign);
    engine::Destroy(&GetSceneObject());
}

void SignTrigger::Deserialize(const engine::Json& data) {
    sign = engine::ReadEnum(data, "sign", SignNames, sign);
}

} // namespace Module::Core
