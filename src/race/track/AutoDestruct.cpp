/*
 * Removes a prop some time after its first contact with a car; the collision handler latches a
 * flag and leaves the waiting to a detached task.
 */
#include "race/track/AutoDestruct.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collision.h"
#include "engine/tasks/Awaiters.h"
#include "engine/tasks/Task.h"
#include "foundation/constants/Tags.h"

namespace Module::Core {

namespace {

engine::Task<void> DestroyLater(engine::SceneObject* prop, engine::CancellationToken token) {
    try {
        co_await engine::Delay(AutoDestruct::Lifetime, engine::DelayType::Unscaled, token);
    } catch (const engine::OperationCanceledException&) {
        // The token is cancelled when the prop is destroyed, so prop must not be touched here.
        co_return;
    }
    engine::Destroy(prop);
}

} // namespace

void AutoDestruct::OnCollisionEnter(const engine::Collision& collision) {
    if (hit || !Tags::IsCar(collision.sceneObject)) {
        return;
    }
    // Set before the task starts, so further contacts cannot queue a second Destroy.
    hit = true;
    DestroyLater(&GetSceneObject(), GetCancellationTokenOnDestroy()).Forget();
}

} // namespace Module::Core
