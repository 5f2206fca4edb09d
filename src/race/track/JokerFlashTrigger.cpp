/*
 * Plays the joker flash on a contact, then removes its collider and itself.
 */
#include "race/track/JokerFlashTrigger.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "ui/overlays/UITransition.h"

namespace Module::Core {

void JokerFlashTrigger::OnTriggerEnter(engine::Collider& other) {
    (void)other;
    UITransition* transition = UITransition::Instance();
    if (!transition) {
        // Nothing has flashed yet, so the trigger stays in place for a later pass.
        return;
    }
    transition->JokerFlash();
    if (auto* box = GetSceneObject().GetComponent<engine::BoxCollider>()) {
        engine::Destroy(box);
    }
    engine::Destroy(this);
}

} // namespace Module::Core
