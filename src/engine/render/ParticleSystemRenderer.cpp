/*
 * Feeds the particles of the ParticleSystem on the same object into drawing: a box for culling and
 * one draw item per pass that holds them all. Both overrides look the system up afresh and yield
 * nothing when it is missing or has no particles. The system reports world positions, which the
 * box needs in local space and the draw item takes as they are.
 */
#include "engine/render/ParticleSystemRenderer.h"

#include "engine/core/SceneObject.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

std::optional<Bounds> ParticleSystemRenderer::LocalBounds() const {
    const auto* system = GetSceneObject().GetComponent<ParticleSystem>();
    if (!system || system->ParticleCount() == 0) {
        return std::nullopt;
    }
    const Transform& transform = GetTransform();
    std::optional<Bounds> bounds;
    for (const Particle& particle : system->Particles()) {
        // Renderer::BoundsAt multiplies by the object's matrix later, so the world position is
        // first taken back to local space.
        Bounds around(transform.InverseTransformPoint(system->WorldPosition(particle)), Vector3::Zero());
        around.Expand(system->CurrentSize(particle));
        if (bounds) {
            bounds->Encapsulate(around);
        } else {
            bounds = around;
        }
    }
    return bounds;
}

void ParticleSystemRenderer::AddDrawItems(CameraPass& pass, const Matrix4x4& localToWorld) const {
    (void)localToWorld;
    const auto* system = GetSceneObject().GetComponent<ParticleSystem>();
    if (!system || system->ParticleCount() == 0) {
        return;
    }
    ParticleDrawItem item;
    item.material = SharedMaterial();
    item.rendererId = GetInstanceID();
    if (system->TextureSheet().enabled) {
        item.sheetColumns = system->TextureSheet().columns;
        item.sheetRows = system->TextureSheet().rows;
    }
    item.particles.reserve(system->Particles().size());
    for (const Particle& particle : system->Particles()) {
        item.particles.push_back({system->WorldPosition(particle), system->CurrentSize(particle), particle.rotation,
                                  system->CurrentColor(particle), particle.tile});
    }
    pass.particles.push_back(std::move(item));
}

} // namespace engine
