/*
 * Forwards play and stop requests only when they change the system's state, and does nothing
 * without a system. Resuming asks CanPlay again, so a forbidden effect stays stopped.
 */
#include "presentation/car/CarParticle.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace Module::Cars {

void CarParticle::Play() {
    if (particle && particle->IsStopped() && CanPlay()) {
        particle->Play();
    }
}

void CarParticle::Stop() {
    if (particle && particle->IsPlaying()) {
        particle->Stop();
    }
}

void CarParticle::SetPaused(bool pause) {
    if (pause) {
        Stop();
    } else {
        Play();
    }
}

void CarParticle::Destroy() {
    engine::Destroy(&GetSceneObject());
}

} // namespace Module::Cars
