/*
 * Decides whether anisotropic filtering is used and how strongly. Query reads the driver's values,
 * so it needs a current GL context; Of judges them without touching GL.
 */
#include "engine/backends/gl/Anisotropy.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine::gl {

Anisotropy Anisotropy::Of(std::string_view renderer, bool extension, float maximum) {
    const bool software =
        renderer.find("llvmpipe") != std::string_view::npos || renderer.find("softpipe") != std::string_view::npos;
    // A maximum of 1 is the same as no anisotropy, so it counts as not offered.
    if (!extension || software || maximum <= 1.0f) {
        return {};
    }
    return {true, maximum};
}

Anisotropy Anisotropy::Query() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const bool extension = epoxy_has_gl_extension("GL_EXT_texture_filter_anisotropic");
    float maximum = 1.0f;
    if (extension) {
        glGetFloatv(GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT, &maximum);
    }
    return Of(renderer ? renderer : "", extension, maximum);
}

float Anisotropy::Level(int asked) const {
    // With a maximum of 16, asking for 32 gives 16 and asking for 0 gives 1.
    return offered ? std::clamp(static_cast<float>(asked), 1.0f, maximum) : 1.0f;
}

} // namespace engine::gl
