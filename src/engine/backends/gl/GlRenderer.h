#pragma once

#include "engine/backends/gl/CarShaders.h"
#include "engine/backends/gl/GeometryArrays.h"
#include "engine/backends/gl/GlGeometry.h"
#include "engine/backends/gl/GlLighting.h"
#include "engine/backends/gl/GlPixelCounter.h"
#include "engine/backends/gl/GlProgram.h"
#include "engine/backends/gl/GlResources.h"
#include "engine/backends/gl/GlShadowMap.h"
#include "engine/backends/gl/GlStatistics.h"
#include "engine/backends/gl/GlUiBatches.h"
#include "engine/backends/gl/LitShader.h"
#include "engine/backends/gl/ScreenShaders.h"
#include "engine/backends/gl/SkyShader.h"
#include "engine/math/Color32.h"
#include "engine/render/IRenderBackend.h"

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine::gl {

// The OpenGL 3.3 core drawing back end. Each camera pass clears its target as the camera says, then draws the
// pass's meshes, particles and lines in sort-key order with the lit shader: opaque queues near to far with depth
// writes, so hidden fragments fail the depth test early, transparent ones alpha-blended over them without; then the
// pass's UI batches over all of it. What opaque UI covers whole (in its own pass or a later one) is not drawn.
// Needs a current GL 3.3 context (the window's) for its whole life.
class GlRenderer : public IRenderBackend {
public:
    // Null, with the reason, when the context is not GL 3.3 core capable or the shader does not build.
    static std::unique_ptr<GlRenderer> Create(std::string& error);

    void Submit(const DrawList& list) override;
    void CreateTarget(const RenderTexture& target) override;
    void ReleaseTarget(const RenderTexture& target) override;
    void Flush() override;
    // Waits until the device has drawn everything submitted (for measuring).
    void Finish();
    std::string DeviceName() const override;
    // Draw calls the UI batches of the last submission took.
    int UiDrawCalls() const;
    // What the last submission cost: draws, uploads, state changes and, while counting is on, the pixels each draw
    // wrote (overdraw). Counting pixels waits for the device at the end of each submission.
    const GlStatistics& Statistics() const { return statistics; }
    void SetPixelCounting(bool on) { pixels.SetCounting(on); }

    // The light of passes whose scene brings none.
    void SetLighting(const GlLighting& value) { lighting = value; }
    const GlLighting& Lighting() const { return lighting; }
    // Called when a submission ends the frame, to show it (the window swaps its buffers).
    void SetPresenter(std::function<void()> value) { presenter = std::move(value); }

    // The screen's pixels as last drawn (before it is shown), rows from the bottom.
    std::vector<Color32> ReadScreen(int width, int height);
    // A render target's pixels, rows from the bottom; empty when it has no storage.
    std::vector<Color32> ReadTarget(const RenderTexture& target);

private:
    GlRenderer() = default;
    bool Build(std::string& error);
    struct LitVariant;
    static bool BuildVariant(LitVariant& variant, const LitShader::Form& form, std::string& error);
    static std::size_t VariantIndex(const LitShader::Form& form);
    // True when a later pass of the list covers this one's rectangle of the same target with opaque UI.
    bool IsCovered(const DrawList& list, std::size_t passIndex) const;
    void DrawPass(const CameraPass& pass, bool covered);
    // Keeps the screen's image when the world was drawn on it this frame, else puts the last one kept back.
    void KeepOrRestoreScreen(bool worldDrawn, const Rect& screenRect);
    void DrawScene(const CameraPass& pass);
    static GlLighting LightingOf(const EnvironmentLight& environment);
    // The pass's sky, when it clears to the skybox and has a sky material (its camera's, else its scene's).
    void DrawSky(const CameraPass& pass);
    void Clear(const CameraPass& pass);
    void SetCamera(const CameraPass& pass);
    void SetCameraUniforms(const LitVariant& variant) const;
    void DrawMesh(const MeshDrawItem& item);
    // A mesh whose material names one of the full-screen programs; false for every other mesh.
    bool DrawScreenMesh(const MeshDrawItem& item);
    // A mesh whose material names one of the car programs; false for every other mesh.
    bool DrawCarMesh(const MeshDrawItem& item);
    // Places the mesh through the bound program's model and normal matrices and draws it.
    void DrawPlaced(const MeshDrawItem& item, GLint model, GLint normal);
    void DrawBillboards(const Material* material, bool transparentFallback, GlStatistics::DrawKind kind);
    void UseMaterial(const Material* material, bool lit, bool forceTransparent);

    std::unique_ptr<GlResources> resources;
    std::unique_ptr<GlGeometry> stream;
    GlUiBatches ui;
    ScreenShaders screen;
    CarShaders car;
    SkyShader sky;
    // The last image the world's cameras left on the screen.
    std::unique_ptr<GlRenderTarget> lastScreen;
    // Shader names asked for that no program has, each logged once.
    std::set<std::string> unknownShaders;
    GlStatistics statistics;
    GlPixelCounter pixels;
    // The material state last set, so that a draw with the same one changes nothing.
    struct MaterialState {
        const Material* material = nullptr;
        std::uint64_t revision = 0;
        bool lit = false;
        bool transparent = false;
        bool operator==(const MaterialState&) const = default;
    };
    std::optional<MaterialState> materialState;
    GeometryBuffer scratch;
    GlLighting lighting;
    // The light of the pass being drawn.
    GlLighting passLighting;
    std::function<void()> presenter;
    Vector3 cameraPosition;
    Vector3 cameraRight;
    Vector3 cameraUp;
    struct Uniforms {
        GLint model, viewProjection, normalMatrix, mainTex, mainTexScaleOffset, color, lightDirection, lightColor,
            ambient, fogColor, fogStart, fogEnd, cameraPosition, cutoff, shadowMatrix, shadowMap, shadowStrength;
    };
    // One form of the lit shader and its uniforms.
    struct LitVariant {
        GlProgram program;
        Uniforms uniforms{};
        bool built = false;
        bool failed = false;
        // The pass whose camera uniforms it holds.
        mutable std::uint64_t cameraSerial = 0;
    };
    // The form's program, built on first use; the plainest (logged once) when it does not build.
    const LitVariant& Variant(const LitShader::Form& form);
    // One for each form, at its VariantIndex.
    std::array<LitVariant, 64> variants;
    std::uint64_t passSerial = 0;
    // Above every unit the car and screen programs bind, so drawing with them leaves the pass's shadow map bound.
    static constexpr int ShadowUnit = 7;
    GlShadowMap shadowMap;
    // The pass being drawn has the sun's shadow map.
    bool shadowed = false;
    float passShadowStrength = 0.0f;
    const LitVariant* active = nullptr;
    Matrix4x4 viewProjection;
};

} // namespace engine::gl
