/*
 * Draws a pass's shadow casters as seen from the sun into a depth texture, and works out the
 * matrix that takes a world position to its place in that texture. Build must succeed once before
 * anything else. For each pass, Render places the sun's view, draws the casters and says whether
 * there is a map; only after it returns true do the texture and the lookup matrix belong to that
 * pass, and Bind then offers the texture for sampling. Render changes the viewport, culling,
 * blending and depth state without restoring them, so the caller sets its own afterwards.
 */
#include "engine/backends/gl/GlShadowMap.h"

#include "engine/backends/gl/GlGeometry.h"
#include "engine/backends/gl/GlResources.h"
#include "engine/backends/gl/GlStatistics.h"
#include "engine/backends/gl/MaterialSlots.h"
#include "engine/render/Material.h"

#include <cmath>

namespace engine::gl {

namespace {

// Has no version line, as BuildForm puts it in front. Slots 0 and 2 have to match the arrays
// GlGeometry supplies.
const char* const VertexSource = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec4 uMainTexScaleOffset;
out vec2 vUv;
void main() {
    vUv = aUv * uMainTexScaleOffset.xy + uMainTexScaleOffset.zw;
    gl_Position = uViewProjection * (uModel * vec4(aPosition, 1.0));
}
)";

// There is no colour output: the depth is written by the pipeline itself. In the cutout form a
// discarded fragment writes no depth, so light passes through the holes of the texture.
const char* const FragmentSource = R"(
in vec2 vUv;
#ifdef CUTOUT
uniform sampler2D uMainTex;
uniform float uCutoff;
#endif
void main() {
#ifdef CUTOUT
    if (texture(uMainTex, vUv).a < uCutoff) {
        discard;
    }
#endif
}
)";

// How far behind the square's centre the sun's view starts, and how deep it reaches, metres.
constexpr float SunBack = 300.0f;
constexpr float SunDepth = 600.0f;

bool BuildForm(GlProgram& program, bool cutout, std::string& error) {
    // GLSL wants the version before everything else, so the define comes after it.
    const std::string header = std::string("#version 330 core\n") + (cutout ? "#define CUTOUT\n" : "");
    return program.Build(header + VertexSource, header + FragmentSource, error);
}

} // namespace

GlShadowMap::~GlShadowMap() {
    // Needs the context still current; GL ignores a name of 0.
    glDeleteFramebuffers(1, &framebuffer);
    glDeleteTextures(1, &depth);
}

bool GlShadowMap::Build(std::string& error) {
    if (!BuildForm(plain, false, error) || !BuildForm(cutout, true, error)) {
        return false;
    }
    // The plain form declares neither uMainTex nor uCutoff, so DrawCaster sets those two for the
    // cutout form only.
    for (auto [program, uniforms] : {std::pair{&plain, &plainUniforms}, std::pair{&cutout, &cutoutUniforms}}) {
        *uniforms = {program->Uniform("uModel"), program->Uniform("uViewProjection"), program->Uniform("uMainTex"),
                     program->Uniform("uMainTexScaleOffset"), program->Uniform("uCutoff")};
    }
    glGenTextures(1, &depth);
    glBindTexture(GL_TEXTURE_2D, depth);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, Size, Size, 0, GL_DEPTH_COMPONENT, GL_FLOAT, nullptr);
    // Compared in the sampler, filtered over four texels for a softer edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // A lookup outside the square reads the nearest border texel instead of wrapping round to
    // shadows from the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    // The sampler gives 1 where the compared depth is not beyond the stored one: with 0.5 stored,
    // 0.4 is lit and 0.6 is in shadow.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depth, 0);
    // With no colour attachment, a draw or read buffer naming one would make the framebuffer
    // incomplete. The setting belongs to this framebuffer, so the screen's is unaffected.
    glDrawBuffer(GL_NONE);
    glReadBuffer(GL_NONE);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (!complete) {
        error = "the driver cannot draw a shadow map of " + std::to_string(Size) + " texels square";
    }
    return complete;
}

void GlShadowMap::Place(const CameraPass& pass, const EnvironmentLight& light) {
    const Matrix4x4 cameraToWorld = pass.worldToCamera.Inverse();
    const Vector3 eye = cameraToWorld.MultiplyPoint3x4(Vector3::Zero());
    Vector3 ahead = cameraToWorld.MultiplyVector({0.0f, 0.0f, -1.0f});
    // Flattened so that tilting the camera up or down does not slide the square along the ground.
    ahead.y = 0.0f;
    ahead = ahead.Normalized();
    const float extent = light.shadowDistance;
    // Moves the square forward, where more of it is in view. For a distance of 100 it reaches from
    // 40 behind the eye to 160 ahead, with the sun overhead and the camera looking along one of
    // its sides.
    const Vector3 centre = eye + ahead * (extent * 0.6f);
    const Vector3 sun = light.sunDirection.Normalized();
    // A sun within about 8 degrees of vertical is nearly parallel to the usual up vector, which
    // would leave the view's sideways axis undefined.
    const Vector3 up = std::fabs(sun.y) > 0.99f ? Vector3::Forward() : Vector3::Up();
    // The sun's view, its origin on the sun's ray through the world origin so the square's texels stay put.
    Matrix4x4 view = Matrix4x4::Scale({1.0f, 1.0f, -1.0f}) *
                     Matrix4x4::LookAt(Vector3::Zero() - sun * SunBack, Vector3::Zero(), up).Inverse();
    const Vector3 seen = view.MultiplyPoint3x4(centre);
    // Moves the square in whole texels only, so shadow edges do not shimmer as the camera moves.
    // With a texel of 0.1, a centre at 12.34 snaps to 12.3.
    const float texel = 2.0f * extent / static_cast<float>(Size);
    const float x = std::round(seen.x / texel) * texel;
    const float y = std::round(seen.y / texel) * texel;
    // The view looks down its negative z axis, so -seen.z is the centre's distance and the depth
    // range is laid evenly around it: a centre at z -400 gives planes at 100 and 700.
    const float nearPlane = -seen.z - SunDepth * 0.5f;
    const Matrix4x4 projection =
        Matrix4x4::Ortho(x - extent, x + extent, y - extent, y + extent, nearPlane, nearPlane + SunDepth);
    viewProjection = projection * view;
    // Takes clip coordinates from -1..1 to the 0..1 of texture coordinates and stored depth:
    // scaled first, then shifted, so -1 becomes 0 and 0.2 becomes 0.6.
    const Matrix4x4 toTexture = Matrix4x4::Translate({0.5f, 0.5f, 0.5f}) * Matrix4x4::Scale({0.5f, 0.5f, 0.5f});
    lookup = toTexture * viewProjection;
}

bool GlShadowMap::Render(const CameraPass& pass, GlResources& resources, GlStatistics& statistics) {
    if (!pass.environment || !pass.environment->shadows) {
        return false;
    }
    // Without a caster the sun's view is neither placed nor cleared, and the false result tells
    // the caller not to use what an earlier pass left.
    bool any = false;
    for (const MeshDrawItem& item : pass.meshes) {
        any = any || (item.castsShadow && item.mesh);
    }
    if (!any) {
        return false;
    }
    Place(pass, *pass.environment);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, Size, Size);
    // The clear below obeys both the scissor rectangle and the depth mask, so either one left over
    // from earlier drawing could keep old depths in the map.
    glDisable(GL_SCISSOR_TEST);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glClear(GL_DEPTH_BUFFER_BIT);
    // Casters are drawn from both sides and pushed back a little, so a lit face does not shadow itself.
    glDisable(GL_CULL_FACE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // The first value scales with the face's slope to the sun, where the error within a texel is
    // largest; the second adds a small constant push.
    glPolygonOffset(2.0f, 4.0f);
    for (const MeshDrawItem& item : pass.meshes) {
        if (item.castsShadow && item.mesh) {
            DrawCaster(item, resources);
            ++statistics.shadowDraws;
        }
    }
    // Left on, it would shift the depth of the filled triangles drawn afterwards.
    glDisable(GL_POLYGON_OFFSET_FILL);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
}

// Expects a mesh, which Render has checked; a null material takes the plain form.
void GlShadowMap::DrawCaster(const MeshDrawItem& item, GlResources& resources) {
    const Material* material = item.material;
    const bool cuts = material && CutsOut(*material);
    const GlProgram& program = cuts ? cutout : plain;
    const Uniforms& uniforms = cuts ? cutoutUniforms : plainUniforms;
    program.Use();
    glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, item.localToWorld.m);
    if (cuts) {
        const Vector2 scale = material->GetTextureScale(MainTexId());
        const Vector2 offset = material->GetTextureOffset(MainTexId());
        glUniform4f(uniforms.scaleOffset, scale.x, scale.y, offset.x, offset.y);
        glUniform1f(uniforms.cutoff, material->GetFloat(CutoffId()));
        glUniform1i(uniforms.mainTex, 0);
        // Unit 0 matches the sampler value set just above. A material without a texture gets the
        // white one, whose alpha of 1 passes any cutoff up to 1.
        resources.Texture(material->GetTexture(MainTexId())).Bind(0);
    } else {
        glUniform4f(uniforms.scaleOffset, 1.0f, 1.0f, 0.0f, 0.0f);
    }
    // Uploads the mesh if its GPU copy is absent or out of date, and marks it as used this frame.
    resources.Mesh(*item.mesh).Draw();
}

void GlShadowMap::Bind(int unit) const {
    glActiveTexture(static_cast<GLenum>(GL_TEXTURE0 + unit));
    glBindTexture(GL_TEXTURE_2D, depth);
    // Goes back to unit 0 so that later code binding a texture without choosing a unit does not
    // replace the shadow map.
    glActiveTexture(GL_TEXTURE0);
}

} // namespace engine::gl
