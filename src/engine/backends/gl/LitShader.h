#pragma once

#include <string>

namespace engine::gl {

// The one shader every mesh and line is drawn with: vertex colour x main texture x material colour, lit by one
// directional light and the ambient colour (or unlit), faded into the fog by distance from the camera. Each form
// leaves out what it does not do (sampling, lighting, fog) instead of branching per fragment, which the software
// rasteriser would pay for on every pixel, and multiplies the material colour into the vertex colour, except in the
// form for blended materials, whose alpha would round differently where it blends. The cut-out form drops the
// fragments whose alpha falls below the material's cutoff (leaves, frayed edges); the shadowed form takes away
// part of the sunlight where the sun's shadow map says it is hidden. Attributes: 0 position, 1 normal,
// 2 texture coordinate, 3 colour.
struct LitShader {
    struct Form {
        bool textured = false;
        bool lit = false;
        bool fog = false;
        bool blended = false;
        bool cutout = false;
        bool shadowed = false;
    };
    static std::string VertexSource(const Form& form);
    static std::string FragmentSource(const Form& form);
};

} // namespace engine::gl
