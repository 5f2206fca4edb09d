#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "presentation/car/ICarParticle.h"

namespace engine {
class ParticleSystem;
}

namespace Module::Cars {

// What the tyre and body particles share: the particle system on their object, started only where it may play,
// stopped when pausing and started again when resuming.
class CarParticle : public engine::Component, public ICarParticle {
public:
    // Whether emitting is allowed now.
    virtual bool CanPlay() const = 0;

    void Play() override;
    void Stop() override;
    void Destroy() override;
    void SetPaused(bool pause) override;

    engine::ParticleSystem* Particle() const { return particle.Get(); }

protected:
    engine::Ref<engine::ParticleSystem> particle;
};

} // namespace Module::Cars
