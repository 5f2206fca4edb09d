/*
 * Arms a delayed message on every enable; when it returns through OnMessage, the object is
 * deactivated. OnDisable kills a call still waiting.
 */
#include "presentation/effects/ParticleDestroyer.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

namespace Module::Presentation {

void ParticleDestroyer::OnCreate() {
    if (const auto* system = GetSceneObject().GetComponent<engine::ParticleSystem>()) {
        // Read once, at creation; an object without a particle system keeps the waitTime it
        // already has, 1 second by default.
        waitTime = system->Main().duration;
    }
}

void ParticleDestroyer::OnEnable() {
    // Ends the earlier countdown first, so at most one call is pending and a re-enabled effect
    // gets its full time.
    CancelPending();
    pending = engine::Tweens::DelayedCall(
                  waitTime, [this] { GetSceneObject().SendMessage(destroyFunc); }, false)
                  .SetTarget(*this);
}

void ParticleDestroyer::OnDisable() {
    CancelPending();
}

void ParticleDestroyer::CancelPending() {
    if (engine::Tween* tween = pending.Get()) {
        tween->Kill();
    }
}

void ParticleDestroyer::Destroy() {
    GetSceneObject().SetActive(false);
}

bool ParticleDestroyer::OnMessage(std::string_view message) {
    if (message != "Destroy") {
        return false;
    }
    Destroy();
    return true;
}

void ParticleDestroyer::Deserialize(const engine::Json& data) {
    destroyFunc = engine::JsonValue(data, "destroyFunc", destroyFunc);
}

} // namespace Module::Presentation
