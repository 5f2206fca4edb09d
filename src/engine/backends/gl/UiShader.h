#pragma once

namespace engine::gl {

// The widget kit's shader: texture x vertex colour, both premultiplied by alpha, faded out toward the edges of the
// batch's clip rectangle. Attributes: 0 position, 1 texture coordinate, 2 colour (bytes, straight alpha).
struct UiShader {
    static const char* const VertexSource;
    static const char* const FragmentSource;
};

} // namespace engine::gl
