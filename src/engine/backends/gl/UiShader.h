#pragma once

#include <string>

namespace engine::gl {

// The widget kit's shader: texture x vertex colour, both premultiplied by alpha. Its forms: with or without the
// texture (a quad whose texels are all one colour carries it in its vertices), and fading toward the edges of the
// batch's clip rectangle or leaving clipping to the scissor. Attributes: 0 position, 1 texture coordinate, 2 colour
// (bytes, straight alpha).
struct UiShader {
    static const char* const VertexSource;
    static std::string FragmentSource(bool fading, bool textured);
};

} // namespace engine::gl
