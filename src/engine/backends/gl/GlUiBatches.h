#pragma once

#include "engine/backends/gl/GlPixelCounter.h"
#include "engine/backends/gl/GlProgram.h"
#include "engine/backends/gl/GlStatistics.h"
#include "engine/backends/gl/UiShader.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/render/DrawList.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine::gl {

class GlResources;

// Draws a camera pass's UI batches over what the pass drew before, in list order, without depth. Each camera's batches
// go up in one buffer, kept while the pass's batches keep their revision, so a static menu is uploaded once.
// Triangles whose texels are all one colour are drawn without sampling. Triangles that are fully transparent or lie
// outside their clip are left out; clipping is by scissor, the shader fading only what reaches into a soft edge; runs
// of opaque triangles are drawn without blending, and everything beneath a last opaque quad that covers the whole pass
// is not drawn at all. Neighbouring batches that share texture, material, transform and clip are drawn in one call.
// Colours blend premultiplied by alpha.
class GlUiBatches {
public:
    GlUiBatches() = default;
    GlUiBatches(const GlUiBatches&) = delete;
    GlUiBatches& operator=(const GlUiBatches&) = delete;
    ~GlUiBatches();

    // False, with the reason, when the shader does not build.
    bool Build(std::string& error);
    // Uploads the pass's batches unless they are up already; before any pass of the submission is drawn.
    void Prepare(const CameraPass& pass, GlResources& resources, GlStatistics& statistics);
    // True when the pass's UI hides all that was drawn in its rectangle before it (Prepare first).
    bool Covers(const CameraPass& pass) const;
    void Draw(const CameraPass& pass, GlResources& resources, GlPixelCounter& counter, GlStatistics& statistics);

private:
    // Consecutive triangles drawn in one call.
    struct Run {
        std::size_t batch = 0;
        std::size_t firstIndex = 0;
        std::size_t indexCount = 0;
        bool opaque = false;
        // Reaches into the soft band of its clip, where the shader fades it.
        bool fades = false;
        // Samples its texture; without, its texels' one colour is in its vertices.
        bool textured = true;
    };
    // One form of the shader and its uniforms.
    struct Variant {
        GlProgram program;
        struct Uniforms {
            GLint model, viewProjection, texture, tint, clipRect, clipSoftness;
        } uniforms{};
    };
    // One camera's uploaded batches.
    struct Uploaded {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        std::uint64_t revision = 0;
        Matrix4x4 viewProjection;
        Rect pixelRect;
        std::vector<Run> runs;
        // The first index drawn: where the last quad covering the whole pass begins.
        std::size_t firstDrawn = 0;
        bool covers = false;
    };
    struct Triangle;

    Uploaded& BuffersOf(int cameraId);
    void Upload(const CameraPass& pass, Uploaded& into, GlResources& resources, GlStatistics& statistics);
    void AddTriangle(const Triangle& triangle, std::size_t batch, const std::vector<UiBatch>& batches, Uploaded& into);
    void DrawRun(const CameraPass& pass, const Run& run, GlResources& resources, GlPixelCounter& counter,
                 GlStatistics& statistics);

    bool BuildVariant(Variant& variant, const UiShader::Form& form, std::string& error);
    const Variant& Use(bool fading, bool textured, const CameraPass& pass, GlStatistics& statistics);
    void DrawnFlat(Triangle& triangle, Color32 texel);

    // By perspective, by fading, then by texturing.
    Variant variants[2][2][2];
    const Variant* current = nullptr;
    std::unordered_map<int, Uploaded> uploads;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    // State of the last run drawn, to count and skip repeated switches.
    std::optional<bool> blending;
    GLuint boundTexture = 0;
};

} // namespace engine::gl
