#pragma once

#include "engine/backends/gl/GlProgram.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector3.h"
#include "engine/render/DrawList.h"

#include <epoxy/gl.h>

#include <string>

namespace engine::gl {

class GlResources;
struct GlStatistics;

// The sun's depth over a square of ground ahead of the camera, drawn from a pass's shadow casters before the pass,
// for the lit shader to test its fragments against. Cut-out materials cast through their cut-outs; the square moves
// in whole texels so a still shadow does not shimmer as the camera moves.
class GlShadowMap {
public:
    static constexpr int Size = 1024;

    GlShadowMap() = default;
    GlShadowMap(const GlShadowMap&) = delete;
    GlShadowMap& operator=(const GlShadowMap&) = delete;
    ~GlShadowMap();

    bool Build(std::string& error);
    // Draws the pass's casters; false (nothing drawn) when it has none. Leaves the framebuffer unbound.
    bool Render(const CameraPass& pass, GlResources& resources, GlStatistics& statistics);
    // World space to the map's texture coordinates and depth, all in 0..1.
    const Matrix4x4& Lookup() const { return lookup; }
    void Bind(int unit) const;

private:
    void Place(const CameraPass& pass, const EnvironmentLight& light);
    void DrawCaster(const MeshDrawItem& item, GlResources& resources);

    GLuint framebuffer = 0;
    GLuint depth = 0;
    GlProgram plain;
    GlProgram cutout;
    struct Uniforms {
        GLint model = -1, viewProjection = -1, mainTex = -1, scaleOffset = -1, cutoff = -1;
    };
    Uniforms plainUniforms;
    Uniforms cutoutUniforms;
    Matrix4x4 viewProjection;
    Matrix4x4 lookup;
};

} // namespace engine::gl
