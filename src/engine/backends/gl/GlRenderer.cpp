/*
 * Turns a list of camera passes into OpenGL draw calls. Submit prepares the UI of all passes, then
 * draws them in order: shadow map, clear, sky, sorted scene items, UI. Meshes go to a car program,
 * a screen program or a variant of the lit shader, while particles and lines become quads in a
 * shared stream buffer. The cached material state and active program spare repeated state changes,
 * so code that uses another program must reset them. Statistics are rebuilt by each submission and
 * receive their pixel counts at its end.
 */
#include "engine/backends/gl/GlRenderer.h"

#include "engine/backends/gl/Billboards.h"
#include "engine/backends/gl/LitShader.h"
#include "engine/backends/gl/MaterialSlots.h"
#include "engine/backends/gl/ParticleBlend.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

// Where each kind of item of a pass stands in the drawing order.
struct DrawStep {
    std::uint64_t sortKey;
    enum Kind { MeshItem, ParticleItem, LineItem } kind;
    std::size_t index;
};

// Gathers the three kinds of item into one list and sorts it by key. The sort is stable, so equal
// keys keep the order of insertion: meshes, then particles, then lines. A mesh with key 5, a
// particle item with key 3 and a line with key 5 are drawn as particle item, mesh, line.
std::vector<DrawStep> DrawOrder(const CameraPass& pass) {
    std::vector<DrawStep> steps;
    steps.reserve(pass.meshes.size() + pass.particles.size() + pass.lines.size());
    for (std::size_t i = 0; i < pass.meshes.size(); ++i) {
        steps.push_back({pass.meshes[i].sortKey, DrawStep::MeshItem, i});
    }
    for (std::size_t i = 0; i < pass.particles.size(); ++i) {
        steps.push_back({pass.particles[i].sortKey, DrawStep::ParticleItem, i});
    }
    for (std::size_t i = 0; i < pass.lines.size(); ++i) {
        steps.push_back({pass.lines[i].sortKey, DrawStep::LineItem, i});
    }
    std::stable_sort(steps.begin(), steps.end(),
                     [](const DrawStep& a, const DrawStep& b) { return a.sortKey < b.sortKey; });
    return steps;
}

// The upper-left 3x3 of the inverse transpose, which carries normals through scaling.
void NormalMatrix(const Matrix4x4& model, float (&out)[9]) {
    const Matrix4x4 inverseTranspose = model.Inverse().Transpose();
    for (int column = 0; column < 3; ++column) {
        for (int row = 0; row < 3; ++row) {
            // OpenGL takes the matrix column by column: row 2 of column 1 lands in out[5].
            out[column * 3 + row] = inverseTranspose(row, column);
        }
    }
}

// Only the sign matters to DrawPlaced: a scale of (-1, 1, 1) gives -1, which means the transform
// mirrors.
float Determinant3x3(const Matrix4x4& m) {
    return m(0, 0) * (m(1, 1) * m(2, 2) - m(1, 2) * m(2, 1)) - m(0, 1) * (m(1, 0) * m(2, 2) - m(1, 2) * m(2, 0)) +
           m(0, 2) * (m(1, 0) * m(2, 1) - m(1, 1) * m(2, 0));
}

void SetColor(GLint location, const Color& color) {
    glUniform4f(location, color.r, color.g, color.b, color.a);
}

void SetRgb(GLint location, const Color& color) {
    glUniform3f(location, color.r, color.g, color.b);
}

} // namespace

bool GlRenderer::BuildVariant(LitVariant& variant, const LitShader::Form& form, std::string& error) {
    GlProgram& program = variant.program;
    if (!program.Build(LitShader::VertexSource(form), LitShader::FragmentSource(form), error)) {
        return false;
    }
    // The values fill Uniforms by position, so this list must follow the order of its members. A
    // name the program does not use yields -1, and OpenGL ignores writes to that location.
    variant.uniforms = {program.Uniform("uModel"),
                        program.Uniform("uViewProjection"),
                        program.Uniform("uNormalMatrix"),
                        program.Uniform("uMainTex"),
                        program.Uniform("uMainTexScaleOffset"),
                        program.Uniform("uColor"),
                        program.Uniform("uLightDirection"),
                        program.Uniform("uLightColor"),
                        program.Uniform("uAmbient"),
                        program.Uniform("uFogColor"),
                        program.Uniform("uFogStart"),
                        program.Uniform("uFogEnd"),
                        program.Uniform("uCameraPosition"),
                        program.Uniform("uCutoff"),
                        program.Uniform("uShadowMatrix"),
                        program.Uniform("uShadowMap"),
                        program.Uniform("uShadowStrength")};
    variant.built = true;
    return true;
}

// Finds the lit program for a form and builds it on first use. A form that failed once is not
// tried again; it is replaced by variants[0], the form without any flag, which Build has already
// made sure of. The error is therefore logged once per form.
const GlRenderer::LitVariant& GlRenderer::Variant(const LitShader::Form& form) {
    LitVariant& variant = variants[VariantIndex(form)];
    if (variant.built || variant.failed) {
        return variant.built ? variant : variants[0];
    }
    std::string error;
    if (!BuildVariant(variant, form, error)) {
        variant.failed = true;
        Log::Error("A form of the lit shader does not build; its meshes are drawn plain: {}", error);
        return variants[0];
    }
    return variant;
}

// Gives each combination of the six flags its own bit pattern, from 0 to 63. A shadowed, textured,
// lit form is 32 + 8 + 4 = 44.
std::size_t GlRenderer::VariantIndex(const LitShader::Form& form) {
    return (form.shadowed ? 32u : 0u) | (form.cutout ? 16u : 0u) | (form.textured ? 8u : 0u) | (form.lit ? 4u : 0u) |
           (form.fog ? 2u : 0u) | (form.blended ? 1u : 0u);
}

// Needs a current OpenGL context, because the version is asked of the driver. epoxy reports it as
// major times ten plus minor, so 33 stands for 3.3. If a part does not build, the unfinished
// renderer is destroyed on return and the reason stays in the error text.
std::unique_ptr<GlRenderer> GlRenderer::Create(std::string& error) {
    if (!epoxy_is_desktop_gl() || epoxy_gl_version() < 33) {
        error = "the graphics driver offers no OpenGL 3.3 core (version " + std::to_string(epoxy_gl_version()) + ")";
        return nullptr;
    }
    std::unique_ptr<GlRenderer> renderer(new GlRenderer());
    if (!renderer->Build(error)) {
        return nullptr;
    }
    return renderer;
}

bool GlRenderer::Build(std::string& error) {
    // The plainest and the fullest forms are built at once, so a driver that cannot build them fails here; the
    // others are built when first drawn with.
    const LitShader::Form plain{};
    // Everything but blending is on, in the flag order UseMaterial also uses, which gives index
    // 62.
    const LitShader::Form full{true, true, true, false, true, true};
    if (!BuildVariant(variants[VariantIndex(plain)], plain, error) ||
        !BuildVariant(variants[VariantIndex(full)], full, error)) {
        return false;
    }
    // Evaluation stops at the first part that fails, so the error text describes that one.
    if (!ui.Build(error) || !screen.Build(error) || !car.Build(error) || !sky.Build(error) || !shadowMap.Build(error)) {
        return false;
    }
    resources = std::make_unique<GlResources>();
    resources->CountInto(statistics);
    stream = std::make_unique<GlGeometry>();
    return true;
}

void GlRenderer::Submit(const DrawList& list) {
    // Assigning into the same object keeps valid the address that was given to the resources in
    // Build.
    statistics = GlStatistics{};
    glEnable(GL_DEPTH_TEST);
    // Equal depths pass, so an item drawn later on the same surface still shows.
    glDepthFunc(GL_LEQUAL);
    // Meshes are clockwise seen from the front, which the screen keeps whatever the view's handedness.
    glCullFace(GL_BACK);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // Every pass's UI is ready before any pass is drawn, so what a later pass covers is known.
    for (const CameraPass& pass : list.passes) {
        if (!pass.uiBatches.empty()) {
            ui.Prepare(pass, *resources, statistics);
        }
    }
    // Where the frame's first UI reaches the screen, the world's image below it is kept, or, when no camera drew the
    // world this frame, the last one kept is put back.
    bool worldOnScreen = false;
    // Only a submission that ends the frame keeps or restores the screen; for others the matter
    // counts as settled from the start.
    bool screenSettled = !list.endOfFrame;
    for (std::size_t i = 0; i < list.passes.size(); ++i) {
        const CameraPass& pass = list.passes[i];
        if (!pass.target && !pass.uiBatches.empty() && !screenSettled) {
            KeepOrRestoreScreen(worldOnScreen, pass.pixelRect);
            screenSettled = true;
        }
        DrawPass(pass, IsCovered(list, i));
        // Set after the check above, so it tells whether an earlier pass without UI went to the
        // screen before the first UI pass.
        worldOnScreen = worldOnScreen || (!pass.target && pass.uiBatches.empty());
    }
    // No UI reached the screen, so the image is kept or restored after the last pass. With no
    // passes at all, the kept image returns at its own size.
    if (!screenSettled && !list.passes.empty()) {
        KeepOrRestoreScreen(worldOnScreen, list.passes.back().pixelRect);
    } else if (!screenSettled && lastScreen) {
        KeepOrRestoreScreen(
            false, Rect{0.0f, 0.0f, static_cast<float>(lastScreen->Width()), static_cast<float>(lastScreen->Height())});
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The counts are fetched before the presenter runs, and this waits for the GPU if queries are
    // pending.
    pixels.Collect(statistics);
    if (list.endOfFrame) {
        resources->EndFrame();
        if (presenter) {
            presenter();
        }
    }
}

// Copies colour between the window and lastScreen: into lastScreen when the world was drawn, back
// to the window otherwise. The copy reaches from the window's lower left corner to the far corner
// of the rectangle, so x = 100 with a width of 1180 copies 1280 columns. An empty size, or nothing
// kept yet, leaves both as they are.
void GlRenderer::KeepOrRestoreScreen(bool worldDrawn, const Rect& screenRect) {
    const auto width = static_cast<int>(std::lround(screenRect.x + screenRect.width));
    const auto height = static_cast<int>(std::lround(screenRect.y + screenRect.height));
    if (width <= 0 || height <= 0) {
        return;
    }
    if (worldDrawn) {
        if (!lastScreen || lastScreen->Width() != width || lastScreen->Height() != height) {
            // The target is made anew only when the size changes. It needs no depth, since only
            // colour is copied.
            lastScreen = std::make_unique<GlRenderTarget>(width, height, 0, true);
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, lastScreen->Framebuffer());
    } else {
        if (!lastScreen) {
            return;
        }
        glBindFramebuffer(GL_READ_FRAMEBUFFER, lastScreen->Framebuffer());
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    }
    // The scissor test would clip the blit to the rectangle of some earlier pass.
    glDisable(GL_SCISSOR_TEST);
    glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Works with pixel counting off too, because GlPixelCounter::Begin records the kind of each draw
// either way.
int GlRenderer::UiDrawCalls() const {
    int calls = 0;
    for (const GlStatistics::Pass& pass : statistics.passes) {
        calls +=
            static_cast<int>(std::count_if(pass.draws.begin(), pass.draws.end(), [](const GlStatistics::Draw& draw) {
                return draw.kind == GlStatistics::DrawKind::Ui;
            }));
    }
    return calls;
}

// A pass is covered when one later pass on the same target encloses its rectangle and has UI that
// covers it. Touching edges count as enclosed: (0, 0, 1280, 720) encloses (0, 0, 640, 720). Two
// later passes that cover it only together do not count. The answer relies on ui.Prepare having
// run for the later passes.
bool GlRenderer::IsCovered(const DrawList& list, std::size_t passIndex) const {
    const CameraPass& pass = list.passes[passIndex];
    for (std::size_t later = passIndex + 1; later < list.passes.size(); ++later) {
        const CameraPass& over = list.passes[later];
        const Rect& a = pass.pixelRect;
        const Rect& b = over.pixelRect;
        const bool inside =
            b.x <= a.x && b.y <= a.y && b.x + b.width >= a.x + a.width && b.y + b.height >= a.y + a.height;
        if (over.target == pass.target && inside && ui.Covers(over)) {
            return true;
        }
    }
    return false;
}

void GlRenderer::DrawPass(const CameraPass& pass, bool covered) {
    // The record is added before any early return, so a covered or empty pass still appears in the
    // statistics.
    GlStatistics::Pass& counted = statistics.passes.emplace_back();
    counted.cameraId = pass.cameraId;
    counted.covered = covered;
    // The sun's shadow is drawn first: it has a target of its own.
    shadowed = !covered && !ui.Covers(pass) && shadowMap.Render(pass, *resources, statistics);
    if (pass.target) {
        GlRenderTarget* target = resources->Target(*pass.target);
        if (!target) {
            return;
        }
        target->Bind();
    } else {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
    const auto x = static_cast<GLint>(std::lround(pass.pixelRect.x));
    const auto y = static_cast<GLint>(std::lround(pass.pixelRect.y));
    const auto width = static_cast<GLsizei>(std::lround(pass.pixelRect.width));
    const auto height = static_cast<GLsizei>(std::lround(pass.pixelRect.height));
    if (width <= 0 || height <= 0) {
        return;
    }
    glViewport(x, y, width, height);
    // glClear ignores the viewport but obeys the scissor, so this confines the clear to the pass's
    // own rectangle.
    glScissor(x, y, width, height);
    glEnable(GL_SCISSOR_TEST);
    Clear(pass);
    if (pass.clearFlags == CameraClearFlags::Skybox || pass.clearFlags == CameraClearFlags::SolidColor) {
        // Widening the first factor makes the multiplication 64-bit.
        counted.clearedPixels = static_cast<std::int64_t>(width) * height;
    }
    // Beneath opaque UI that covers the whole pass, nothing drawn would show.
    if (!covered && !ui.Covers(pass)) {
        // A pass with its own environment overrides the renderer's light; without one the shadow
        // strength is zero.
        passLighting = pass.environment ? LightingOf(*pass.environment) : lighting;
        passShadowStrength = pass.environment ? pass.environment->shadowStrength : 0.0f;
        DrawSky(pass);
        DrawScene(pass);
    }
    if (!covered && !pass.uiBatches.empty()) {
        ui.Draw(pass, *resources, pixels, statistics);
        // The UI sets its own program and blending, so the remembered material no longer describes
        // the context.
        materialState.reset();
    }
    glDisable(GL_SCISSOR_TEST);
}

// Draws the pass's items in sorted order with the camera and light set for this pass. Starting
// without an active program or remembered material forces the first item to set everything,
// whatever the sky or an earlier pass left behind.
void GlRenderer::DrawScene(const CameraPass& pass) {
    if (pass.meshes.empty() && pass.particles.empty() && pass.lines.empty()) {
        return;
    }
    SetCamera(pass);
    // Each form takes the camera's uniforms when the pass first draws with it.
    ++passSerial;
    active = nullptr;
    materialState.reset();
    if (shadowed) {
        shadowMap.Bind(ShadowUnit);
    }
    for (const DrawStep& step : DrawOrder(pass)) {
        // The scratch buffer holds one item's quads at a time; without this, each draw would
        // repeat those before it.
        scratch.Clear();
        switch (step.kind) {
        case DrawStep::MeshItem:
            DrawMesh(pass.meshes[step.index]);
            break;
        case DrawStep::ParticleItem:
            AppendParticleQuads(pass.particles[step.index], cameraRight, cameraUp, scratch);
            // Without a material, particles are blended while the lines below are drawn opaque.
            DrawBillboards(pass.particles[step.index].material, true, GlStatistics::DrawKind::Particles);
            break;
        case DrawStep::LineItem:
            AppendLineBand(pass.lines[step.index], cameraPosition, scratch);
            DrawBillboards(pass.lines[step.index].material, false, GlStatistics::DrawKind::Line);
            break;
        }
    }
}

GlLighting GlRenderer::LightingOf(const EnvironmentLight& environment) {
    // The values fill GlLighting by position, in the order of its members.
    return {environment.sunDirection, environment.sunColor, environment.ambient, environment.fog,
            environment.fogColor,     environment.fogStart, environment.fogEnd};
}

void GlRenderer::DrawSky(const CameraPass& pass) {
    if (pass.clearFlags != CameraClearFlags::Skybox) {
        return;
    }
    // The camera's own skybox goes before the environment's. With neither, the clear colour
    // remains as the background.
    const Material* material = pass.skybox ? pass.skybox : (pass.environment ? pass.environment->sky : nullptr);
    if (!material) {
        return;
    }
    SetCamera(pass);
    // lightDirection is the way the light travels, so it is turned round: light falling along (0,
    // -1, 0) has its sun at (0, 1, 0).
    const Vector3 towardSun = (Vector3::Zero() - passLighting.lightDirection).Normalized();
    const Color& sun = passLighting.lightColor;
    pixels.Begin(statistics, GlStatistics::DrawKind::Mesh);
    sky.Draw(*material, viewProjection, towardSun, {sun.r, sun.g, sun.b});
    pixels.End();
    materialState.reset();
    active = nullptr;
}

void GlRenderer::Clear(const CameraPass& pass) {
    GLbitfield mask = 0;
    switch (pass.clearFlags) {
    case CameraClearFlags::Skybox:
    case CameraClearFlags::SolidColor:
        glClearColor(pass.backgroundColor.r, pass.backgroundColor.g, pass.backgroundColor.b, pass.backgroundColor.a);
        mask = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        break;
    case CameraClearFlags::Depth:
        // Colours from earlier passes stay, while this pass's depth starts afresh and its items
        // are not hidden by theirs.
        mask = GL_DEPTH_BUFFER_BIT;
        break;
    case CameraClearFlags::Nothing:
        break;
    }
    if (mask) {
        // A clear writes only where writing is allowed.
        glDepthMask(GL_TRUE);
        glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
        glClear(mask);
    }
}

// Derives what the later draws share from the pass's matrices. The inverse of the view matrix
// places the camera in the world, and its elements 12 to 14 are the translation, hence the
// position. The right and up axes span the particle quads and are normalised so that a scaled
// camera does not resize them.
void GlRenderer::SetCamera(const CameraPass& pass) {
    viewProjection = pass.projection * pass.worldToCamera;
    const Matrix4x4 cameraToWorld = pass.worldToCamera.Inverse();
    cameraPosition = Vector3(cameraToWorld.m[12], cameraToWorld.m[13], cameraToWorld.m[14]);
    cameraRight = cameraToWorld.MultiplyVector(Vector3::Right()).Normalized();
    cameraUp = cameraToWorld.MultiplyVector(Vector3::Up()).Normalized();
}

// glUniform writes into the program in use, so the variant's program must be active before this is
// called, as UseMaterial ensures.
void GlRenderer::SetCameraUniforms(const LitVariant& variant) const {
    const Uniforms& uniforms = variant.uniforms;
    glUniform1i(uniforms.mainTex, 0);
    glUniform1i(uniforms.shadowMap, ShadowUnit);
    glUniformMatrix4fv(uniforms.shadowMatrix, 1, GL_FALSE, shadowMap.Lookup().m);
    glUniform1f(uniforms.shadowStrength, passShadowStrength);
    glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform3f(uniforms.cameraPosition, cameraPosition.x, cameraPosition.y, cameraPosition.z);
    const Vector3 towardLight = (Vector3::Zero() - passLighting.lightDirection).Normalized();
    glUniform3f(uniforms.lightDirection, towardLight.x, towardLight.y, towardLight.z);
    SetRgb(uniforms.lightColor, passLighting.lightColor);
    SetRgb(uniforms.ambient, passLighting.ambient);
    SetRgb(uniforms.fogColor, passLighting.fogColor);
    glUniform1f(uniforms.fogStart, passLighting.fogStart);
    glUniform1f(uniforms.fogEnd, passLighting.fogEnd);
}

// Brings program, blending, depth writing, colour and texture in line with a material, or returns
// at once when nothing has changed since the last call. A null material is drawn white and
// untextured. Afterwards active points to the variant in use, and it stays valid on the early
// return because whoever clears active also clears materialState.
void GlRenderer::UseMaterial(const Material* material, bool lit, bool transparentWithoutMaterial) {
    const bool transparent = material ? material->IsTransparent() : transparentWithoutMaterial;
    // The revision is part of the comparison, so a changed property on the same material is
    // noticed.
    const MaterialState wanted{material, material ? material->GetRevision() : 0, lit, transparent};
    if (materialState == wanted) {
        return;
    }
    // Only a change from one remembered state to another counts; the first material after a reset
    // does not.
    statistics.stateChanges += materialState ? 1 : 0;
    materialState = wanted;
    const engine::Texture* texture = material ? material->GetTexture(MainTexId()) : nullptr;
    const bool cutout = material && CutsOut(*material);
    const LitVariant& variant =
        Variant({texture != nullptr, lit, passLighting.fog, transparent, cutout, shadowed && lit});
    if (active != &variant) {
        active = &variant;
        variant.program.Use();
        // Uniform values stay with their program, so each variant needs the camera and light only
        // once per pass, even when the drawing switches back and forth.
        if (variant.cameraSerial != passSerial) {
            variant.cameraSerial = passSerial;
            SetCameraUniforms(variant);
        }
    }
    const Uniforms& uniforms = variant.uniforms;
    if (transparent) {
        glEnable(GL_BLEND);
        // Blended surfaces are still tested against depth but do not write it, so they do not hide
        // what is drawn behind them later.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
    }
    SetColor(uniforms.color,
             material && material->HasProperty(ColorId()) ? material->GetColor(ColorId()) : Color::White());
    const Vector2 scale = material ? material->GetTextureScale(MainTexId()) : Vector2(1.0f, 1.0f);
    const Vector2 offset = material ? material->GetTextureOffset(MainTexId()) : Vector2(0.0f, 0.0f);
    glUniform4f(uniforms.mainTexScaleOffset, scale.x, scale.y, offset.x, offset.y);
    if (cutout) {
        glUniform1f(uniforms.cutoff, material->GetFloat(CutoffId()));
    }
    if (texture) {
        // Unit 0 is the one SetCameraUniforms gives to the main texture's sampler.
        resources->Texture(texture).Bind(0);
    }
}

// Returns false to let DrawMesh go on with the lit shader, either for a material without a shader
// name or for a name no screen program has.
bool GlRenderer::DrawScreenMesh(const MeshDrawItem& item) {
    const std::string& name = item.material ? item.material->ShaderName() : std::string();
    if (name.empty()) {
        return false;
    }
    if (!screen.Has(name)) {
        // insert reports true only for a new name, so each unknown shader is warned about once
        // rather than at every draw.
        if (unknownShaders.insert(name).second) {
            Log::Warning("No shader \"{}\": its materials are drawn lit", name);
        }
        return false;
    }
    screen.Use(*item.material, *resources);
    const GlGeometry& geometry = resources->Mesh(*item.mesh);
    pixels.Begin(statistics, GlStatistics::DrawKind::Mesh);
    geometry.Draw();
    pixels.End();
    // Back to the lit programs' state.
    glEnable(GL_DEPTH_TEST);
    materialState.reset();
    active = nullptr;
    return true;
}

bool GlRenderer::DrawCarMesh(const MeshDrawItem& item) {
    if (!item.material || !car.Has(item.material->ShaderName())) {
        return false;
    }
    // Has was checked above, so a program exists for this name and the result may be dereferenced
    // below.
    const std::optional<CarShaders::ModelUniforms> placement =
        car.Use(*item.material, {viewProjection, cameraPosition, passLighting}, *resources);
    DrawPlaced(item, placement->model, placement->normalMatrix);
    // Back to the lit programs' state.
    materialState.reset();
    active = nullptr;
    return true;
}

void GlRenderer::DrawMesh(const MeshDrawItem& item) {
    // The order matters: car programs are tried first, then screen programs, and only a mesh
    // neither accepts is drawn lit. The null check comes first because both go on to dereference
    // the mesh.
    if (!item.mesh || DrawCarMesh(item) || DrawScreenMesh(item)) {
        return;
    }
    UseMaterial(item.material, true, false);
    DrawPlaced(item, active->uniforms.model, active->uniforms.normalMatrix);
}

// Draws a mesh with the program already in use, writing its placement to the given uniform
// locations. Lit and car meshes share this path.
void GlRenderer::DrawPlaced(const MeshDrawItem& item, GLint model, GLint normal) {
    // A mirroring transform turns the winding round.
    glEnable(GL_CULL_FACE);
    // The sign of the determinant tells mirroring apart: scale (-1, 1, 1) gives -1 and makes
    // counter-clockwise the front, so back-face culling still removes the far side.
    glFrontFace(Determinant3x3(item.localToWorld) < 0.0f ? GL_CCW : GL_CW);
    glUniformMatrix4fv(model, 1, GL_FALSE, item.localToWorld.m);
    float normalMatrix[9];
    NormalMatrix(item.localToWorld, normalMatrix);
    glUniformMatrix3fv(normal, 1, GL_FALSE, normalMatrix);
    const GlGeometry& geometry = resources->Mesh(*item.mesh);
    // Triangles() lists three indices per triangle.
    statistics.triangles += static_cast<std::int64_t>(item.mesh->Triangles().size() / 3);
    pixels.Begin(statistics, GlStatistics::DrawKind::Mesh);
    geometry.Draw();
    pixels.End();
}

// Draws the quads gathered in scratch, unlit, through the shared stream buffer. An item that
// produced no indices is skipped before any state is touched.
void GlRenderer::DrawBillboards(const Material* material, bool transparentWithoutMaterial,
                                GlStatistics::DrawKind kind) {
    if (scratch.indices.empty()) {
        return;
    }
    UseMaterial(material, false, transparentWithoutMaterial);
    // This is undone by Reset after the draw, because UseMaterial returns early for an unchanged
    // material and would not put the blending back.
    ParticleBlend::Use(material);
    // Billboards face the camera whichever way their points run.
    glDisable(GL_CULL_FACE);
    // The quads are built from world positions already, so the model matrix must not move them.
    const Matrix4x4 identity = Matrix4x4::Identity();
    glUniformMatrix4fv(active->uniforms.model, 1, GL_FALSE, identity.m);
    stream->Upload(scratch.View(), true);
    // One quad with 4 vertices and 6 indices counts 48 + 32 + 64 + 24 = 168 bytes with four-byte
    // floats and ints.
    statistics.CountUpload(
        static_cast<std::int64_t>(scratch.positions.size() * sizeof(Vector3) + scratch.uv.size() * sizeof(Vector2) +
                                  scratch.colors.size() * sizeof(Color) + scratch.indices.size() * sizeof(int)));
    pixels.Begin(statistics, kind);
    stream->Draw();
    pixels.End();
    ParticleBlend::Reset();
}

void GlRenderer::CreateTarget(const RenderTexture& target) {
    // Called for its effect: asking for the target makes the resources create it ahead of the
    // first draw.
    resources->Target(target);
}

void GlRenderer::ReleaseTarget(const RenderTexture& target) {
    resources->ReleaseTarget(target);
}

void GlRenderer::Flush() {
    // Hands the queued commands to the driver without waiting for them, whereas Finish blocks
    // until the GPU has completed them.
    glFlush();
}

void GlRenderer::Finish() {
    glFinish();
}

std::string GlRenderer::DeviceName() const {
    const auto* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString returns null on an error, and building a string from null is not allowed.
    return name ? name : "OpenGL";
}

std::vector<Color32> GlRenderer::ReadScreen(int width, int height) {
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // The read buffer is a setting of the bound framebuffer, so the window has to be bound first.
    // The back buffer holds what was drawn but not yet presented, so this should run before the
    // buffers are swapped.
    glReadBuffer(GL_BACK);
    return ReadPixels(0, 0, width, height);
}

std::vector<Color32> GlRenderer::ReadTarget(const RenderTexture& target) {
    GlRenderTarget* gpu = resources->Target(target);
    if (!gpu) {
        return {};
    }
    // glReadPixels cannot read a multisampled framebuffer, so the samples are resolved first and
    // the single-sampled one is read. A target the resources cannot provide gives an empty vector.
    gpu->Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, gpu->Framebuffer());
    std::vector<Color32> pixels = ReadPixels(0, 0, gpu->Width(), gpu->Height());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return pixels;
}

} // namespace engine::gl
