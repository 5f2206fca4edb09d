#pragma once

#include <string>

namespace engine::gl {

// The one shader every mesh and line is drawn with: vertex colour x main texture x material colour, lit by one
// directional light and the ambient colour (or unlit), faded into the fog by distance from the camera. Its form for a
// material without a texture samples none. Attributes: 0 position, 1 normal, 2 texture coordinate, 3 colour.
struct LitShader {
    static const char* const VertexSource;
    static std::string FragmentSource(bool textured);
};

} // namespace engine::gl
