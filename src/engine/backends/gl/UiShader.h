#pragma once

#include <string>

namespace engine::gl {

// The widget kit's shader: texture x vertex colour, both premultiplied by alpha. Its forms: with or without the
// texture (a quad whose texels are all one colour carries it in its vertices), and fading toward the edges of the
// batch's clip rectangle or leaving clipping to the scissor, and interpolating with or without perspective.
// Attributes: 0 position, 1 texture coordinate, 2 colour (bytes, straight alpha).
struct UiShader {
    struct Form {
        bool perspective = false;
        bool fading = false;
        bool textured = false;
    };
    static std::string VertexSource(const Form& form);
    static std::string FragmentSource(const Form& form);
};

} // namespace engine::gl
