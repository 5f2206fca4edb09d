#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine {

class Material;

// A scene's light as the drawing back end sees it: one directional sun, the sky's ambient, distance fog and the
// sky drawn where a camera clears to the skybox without a sky of its own.
struct EnvironmentLight {
    // The way the sunlight travels, in world space, normalised.
    Vector3 sunDirection{0.0f, -1.0f, 0.0f};
    Color sunColor = Color::White();
    Color ambient{0.4f, 0.4f, 0.4f, 1.0f};
    bool fog = false;
    Color fogColor = Color::White();
    // Metres from the camera where the fog begins and where it hides everything.
    float fogStart = 0.0f;
    float fogEnd = 1000.0f;
    const Material* sky = nullptr;
    // The sun's shadow from the casters in view, over a square `shadowDistance` metres either side of the ground
    // ahead of the camera; `shadowStrength` of the sunlight is taken away in it.
    bool shadows = false;
    float shadowDistance = 60.0f;
    float shadowStrength = 0.7f;
};

} // namespace engine
