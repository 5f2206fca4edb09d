#pragma once

namespace engine::gl {

// The one shader every mesh and line is drawn with: vertex colour x main texture x material colour, lit by one
// directional light and the ambient colour (or unlit), faded into the fog by distance from the camera.
// Attributes: 0 position, 1 normal, 2 texture coordinate, 3 colour.
struct LitShader {
    static const char* const VertexSource;
    static const char* const FragmentSource;
};

} // namespace engine::gl
