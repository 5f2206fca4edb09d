#pragma once

#include "engine/backends/gl/GlProgram.h"
#include "engine/math/Matrix4x4.h"
#include "engine/render/UiBatch.h"

#include <epoxy/gl.h>

#include <cstdint>
#include <string>
#include <vector>

namespace engine::gl {

class GlResources;

// Draws a camera pass's UI batches over what the pass drew before, in list order, without depth: every vertex of the
// pass goes up in one buffer, and neighbouring batches that share texture, material, transform and clip are drawn
// in one call. Colours blend premultiplied by alpha.
class GlUiBatches {
public:
    GlUiBatches() = default;
    GlUiBatches(const GlUiBatches&) = delete;
    GlUiBatches& operator=(const GlUiBatches&) = delete;
    ~GlUiBatches();

    // False, with the reason, when the shader does not build.
    bool Build(std::string& error);
    void Draw(const std::vector<UiBatch>& batches, const Matrix4x4& viewProjection, GlResources& resources);
    // Draw calls the last Draw made.
    int DrawCalls() const { return drawCalls; }

private:
    void Upload(const std::vector<UiBatch>& batches);
    void DrawRun(const UiBatch& batch, std::size_t firstIndex, std::size_t indexCount, GlResources& resources);

    GlProgram program;
    GLuint vertexArray = 0;
    GLuint vertexBuffer = 0;
    GLuint indexBuffer = 0;
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Where each batch's indices end in indices.
    std::vector<std::size_t> batchEnds;
    int drawCalls = 0;
    struct Uniforms {
        GLint model, viewProjection, texture, tint, clipped, clipRect, clipSoftness;
    } uniforms{};
};

} // namespace engine::gl
