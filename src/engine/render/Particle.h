#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

// One live particle of a particle system, in the system's simulation space.
struct Particle {
    Vector3 position;
    Vector3 velocity;
    float startLifetime = 1.0f;
    float remainingLifetime = 1.0f;
    float startSize = 1.0f;
    Color startColor = Color::White();
    // Degrees about the view direction.
    float rotation = 0.0f;
    // The tile of the texture sheet it shows, counted along rows from the top left.
    int tile = 0;

    // 0 when born, 1 when it dies.
    float NormalizedAge() const { return startLifetime > 0.0f ? 1.0f - remainingLifetime / startLifetime : 1.0f; }
};

} // namespace engine
