/*
 * Chooses the blend function for particles by shader name, setting GL state that lasts until the
 * next call.
 */
#include "engine/backends/gl/ParticleBlend.h"

#include "engine/render/Material.h"

#include <epoxy/gl.h>

namespace engine::gl {

void ParticleBlend::Use(const Material* material) {
    const std::string& name = material ? material->ShaderName() : std::string();
    if (name == ScreenParticle) {
        // Half-covering particles on a clear target leave alpha 0.5; plain blending would leave
        // 0.25.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    } else if (name == Additive) {
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    } else {
        Reset();
    }
}

void ParticleBlend::Reset() {
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
}

} // namespace engine::gl
