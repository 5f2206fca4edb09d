/*
 * Builds the full-screen programs once and keeps them by shader name, then sets one up for a
 * material on request. Build has to succeed before Use can find the programs. Use selects the
 * program, binds its textures, sets its uniforms and leaves blending, depth and culling ready for
 * the quad, which the caller draws.
 */
#include "engine/backends/gl/ScreenShaders.h"

#include "engine/backends/gl/GlResources.h"
#include "engine/render/Material.h"

#include <array>
#include <utility>

namespace engine::gl {

namespace {

// Texture coordinates 0 to 1 become clip positions -1 to 1, so the quad's own positions and
// matrices play no part.
const char* const Vertex = R"(#version 330 core
layout(location = 2) in vec2 aUv;
out vec2 vUv;
void main() {
    vUv = aUv;
    gl_Position = vec4(aUv * 2.0 - 1.0, 0.0, 1.0);
}
)";

// For a particle colour of 0.7 with alpha 0.5, 0.5 is coverage and 0.2 is added light. The ramp is
// read at the middle of its single row, once per channel, and the fade comes after it so that full
// transition is black whatever the ramp holds.
const char* const FrameBufferBody = R"(
in vec2 vUv;
uniform sampler2D uMainTex;
uniform sampler2D uParticleTex;
uniform sampler2D uScanlineTex;
uniform vec4 uScanlineScaleOffset;
uniform int uHasParticles;
uniform vec4 uDustColor;
uniform float uTransition;
#ifdef RAMP
uniform sampler2D uRampTex;
#endif
out vec4 fragColor;
void main() {
    vec3 color = texture(uMainTex, vUv).rgb * texture(uScanlineTex, vUv * uScanlineScaleOffset.xy +
                                                                   uScanlineScaleOffset.zw).rgb;
    if (uHasParticles != 0) {
        // Coverage (alpha, colour premultiplied by it) is tinted by the dust colour; colour beyond it is light
        // that additive particles added, which stays as it is.
        vec4 particle = texture(uParticleTex, vUv);
        vec3 covered = min(particle.rgb, vec3(particle.a));
        color = color * (1.0 - particle.a * uDustColor.a) + covered * uDustColor.rgb * uDustColor.a +
                (particle.rgb - covered);
    }
#ifdef RAMP
    color = vec3(texture(uRampTex, vec2(color.r, 0.5)).r, texture(uRampTex, vec2(color.g, 0.5)).g,
                 texture(uRampTex, vec2(color.b, 0.5)).b);
#endif
    fragColor = vec4(color * (1.0 - clamp(uTransition, 0.0, 1.0)), 1.0);
}
)";

const char* const MotionBlur = R"(#version 330 core
in vec2 vUv;
uniform sampler2D uMainTex;
uniform float uTurboVal;
out vec4 fragColor;
void main() {
    const int taps = 8;
    vec2 towardCentre = (vec2(0.5) - vUv) * uTurboVal * 0.25;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < taps; ++i) {
        sum += texture(uMainTex, vUv + towardCentre * (float(i) / float(taps - 1))).rgb;
    }
    fragColor = vec4(sum / float(taps), clamp(uTurboVal * 2.0, 0.0, 1.0));
}
)";

int Id(const char* name) {
    return Material::PropertyId(name);
}

} // namespace

// Stops at the first program that fails, so the error names that one; programs added before it
// stay registered.
bool ScreenShaders::Build(std::string& error) {
    const std::string frameBuffer = std::string("#version 330 core\n") + FrameBufferBody;
    const std::string graded = std::string("#version 330 core\n#define RAMP\n") + FrameBufferBody;
    return Add("FrameBuffer/Normal", frameBuffer, false, error) && Add("FrameBuffer/High", graded, false, error) &&
           Add("FrameBuffer/Ultra", graded, false, error) && Add("MotionBlur", MotionBlur, true, error);
}

// The program is registered only once it has built. Uniforms are looked up by one shared list for
// all programs, although each uses only some of them.
bool ScreenShaders::Add(const std::string& name, const std::string& fragment, bool blended, std::string& error) {
    auto made = std::make_unique<Program>();
    if (!made->program.Build(Vertex, fragment, error)) {
        error = name + ": " + error;
        return false;
    }
    const GlProgram& program = made->program;
    made->blended = blended;
    made->mainTex = program.Uniform("uMainTex");
    made->particleTex = program.Uniform("uParticleTex");
    made->scanlineTex = program.Uniform("uScanlineTex");
    made->rampTex = program.Uniform("uRampTex");
    made->hasParticles = program.Uniform("uHasParticles");
    made->scanlineScaleOffset = program.Uniform("uScanlineScaleOffset");
    made->dustColor = program.Uniform("uDustColor");
    made->transition = program.Uniform("uTransition");
    made->turbo = program.Uniform("uTurboVal");
    programs[name] = std::move(made);
    return true;
}

// Returns before touching any GL state when the name is unknown, so the caller can draw the
// material another way.
bool ScreenShaders::Use(const Material& material, GlResources& resources) const {
    const auto found = programs.find(material.ShaderName());
    if (found == programs.end()) {
        return false;
    }
    const Program& p = *found->second;
    p.program.Use();
    static const int mainTex = Id("_MainTex");
    static const int particleTex = Id("_ParticleTex");
    static const int scanlineTex = Id("_ScanlineTex");
    static const int rampTex = Id("_RampTex");
    static const int dustColor = Id("_DustColor");
    static const int transition = Id("_Transition");
    static const int turbo = Id("_TurboVal");
    // Every texture is made (an upload binds it) before any is bound to its unit.
    const std::array<std::pair<GLint, int>, 4> slots{
        {{p.mainTex, mainTex}, {p.particleTex, particleTex}, {p.scanlineTex, scanlineTex}, {p.rampTex, rampTex}}};
    std::array<const GlTexture*, 4> textures{};
    for (std::size_t unit = 0; unit < slots.size(); ++unit) {
        textures[unit] = &resources.Texture(material.GetTexture(slots[unit].second));
    }
    for (std::size_t unit = 0; unit < slots.size(); ++unit) {
        // A negative location means the program does not have this sampler, so its unit is left
        // alone.
        if (slots[unit].first >= 0) {
            textures[unit]->Bind(static_cast<int>(unit));
            glUniform1i(slots[unit].first, static_cast<GLint>(unit));
        }
    }
    // Without a particle texture the shader skips the particle step. This and the uniforms below
    // are set for every program, as GL ignores location -1.
    glUniform1i(p.hasParticles, material.GetTexture(particleTex) != nullptr ? 1 : 0);
    const Vector2 scale = material.GetTextureScale(scanlineTex);
    const Vector2 offset = material.GetTextureOffset(scanlineTex);
    glUniform4f(p.scanlineScaleOffset, scale.x, scale.y, offset.x, offset.y);
    // A material without a dust colour gets white, which leaves its particles untinted.
    const Color dust = material.HasProperty(dustColor) ? material.GetColor(dustColor) : Color::White();
    glUniform4f(p.dustColor, dust.r, dust.g, dust.b, dust.a);
    glUniform1f(p.transition, material.GetFloat(transition));
    glUniform1f(p.turbo, material.GetFloat(turbo));
    if (p.blended) {
        glEnable(GL_BLEND);
    } else {
        glDisable(GL_BLEND);
    }
    // These states are not put back here; whatever is drawn next with depth or culling must set
    // them itself.
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    return true;
}

} // namespace engine::gl
