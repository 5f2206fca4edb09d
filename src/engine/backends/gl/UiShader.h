#pragma once

#include <string>

namespace engine::gl {

// The widget kit's shader: texture x vertex colour, both premultiplied by alpha. Its fading form also fades out toward
// the edges of the batch's clip rectangle; the plain form leaves clipping to the scissor. Attributes: 0 position,
// 1 texture coordinate, 2 colour (bytes, straight alpha).
struct UiShader {
    static const char* const VertexSource;
    static const char* const FragmentSource;
    static std::string FadingFragmentSource();
};

} // namespace engine::gl
