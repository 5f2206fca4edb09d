#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector3.h"

namespace engine::gl {

// The scene's light as the lit shader sees it: one directional light, an ambient colour and distance fog.
struct GlLighting {
    // The way the light travels, in world space.
    Vector3 lightDirection{-0.35f, -0.85f, 0.4f};
    Color lightColor{0.75f, 0.73f, 0.68f, 1.0f};
    Color ambient{0.42f, 0.44f, 0.48f, 1.0f};
    bool fog = false;
    Color fogColor{0.62f, 0.7f, 0.78f, 1.0f};
    // Metres from the camera where the fog begins and where it hides everything.
    float fogStart = 150.0f;
    float fogEnd = 600.0f;
};

} // namespace engine::gl
