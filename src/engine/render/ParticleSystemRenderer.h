#pragma once

#include "engine/render/Renderer.h"

namespace engine {

// Draws the live particles of the ParticleSystem on its object as camera-facing quads with its first material.
class ParticleSystemRenderer : public Renderer {
protected:
    std::optional<Bounds> LocalBounds() const override;
    void AddDrawItems(CameraPass& pass, const Matrix4x4& localToWorld) const override;
};

} // namespace engine
