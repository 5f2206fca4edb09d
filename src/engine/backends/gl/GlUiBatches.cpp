#include "engine/backends/gl/GlUiBatches.h"

#include "engine/backends/gl/GlResources.h"
#include "engine/backends/gl/UiShader.h"
#include "engine/render/Material.h"

#include <cstddef>

namespace engine::gl {

namespace {

int ColorId() {
    static const int id = Material::PropertyId("_Color");
    return id;
}

// Batches that draw the same way, so one call covers both.
bool SameState(const UiBatch& a, const UiBatch& b) {
    return a.texture == b.texture && a.material == b.material && a.localToWorld == b.localToWorld &&
           a.clipped == b.clipped && (!a.clipped || (a.clipRect == b.clipRect && a.clipSoftness == b.clipSoftness));
}

} // namespace

GlUiBatches::~GlUiBatches() {
    glDeleteBuffers(1, &indexBuffer);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
}

bool GlUiBatches::Build(std::string& error) {
    if (!program.Build(UiShader::VertexSource, UiShader::FragmentSource, error)) {
        return false;
    }
    uniforms = {program.Uniform("uModel"),       program.Uniform("uViewProjection"), program.Uniform("uTexture"),
                program.Uniform("uTint"),        program.Uniform("uClipped"),        program.Uniform("uClipRect"),
                program.Uniform("uClipSoftness")};
    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    glBindVertexArray(0);
    return true;
}

void GlUiBatches::Upload(const std::vector<UiBatch>& batches) {
    vertices.clear();
    indices.clear();
    batchEnds.clear();
    for (const UiBatch& batch : batches) {
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const std::size_t count = batch.vertices.size();
        vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
        for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
            const std::uint32_t* triangle = &batch.indices[i];
            // A triangle reaching past its batch's vertices would read another batch's: it is left out.
            if (triangle[0] < count && triangle[1] < count && triangle[2] < count) {
                indices.insert(indices.end(), {base + triangle[0], base + triangle[1], base + triangle[2]});
            }
        }
        batchEnds.push_back(indices.size());
    }
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STREAM_DRAW);
}

void GlUiBatches::Draw(const std::vector<UiBatch>& batches, const Matrix4x4& viewProjection, GlResources& resources) {
    drawCalls = 0;
    if (batches.empty()) {
        return;
    }
    program.Use();
    Upload(batches);
    glUniformMatrix4fv(uniforms.viewProjection, 1, GL_FALSE, viewProjection.m);
    glUniform1i(uniforms.texture, 0);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The UI lies on its camera's plane, where the near plane would cut it away.
    glEnable(GL_DEPTH_CLAMP);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    std::size_t runBatch = 0;
    std::size_t runStart = 0;
    for (std::size_t i = 1; i < batches.size(); ++i) {
        if (!SameState(batches[runBatch], batches[i])) {
            DrawRun(batches[runBatch], runStart, batchEnds[i - 1] - runStart, resources);
            runBatch = i;
            runStart = batchEnds[i - 1];
        }
    }
    DrawRun(batches[runBatch], runStart, batchEnds.back() - runStart, resources);
    glBindVertexArray(0);
    glDisable(GL_DEPTH_CLAMP);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
}

void GlUiBatches::DrawRun(const UiBatch& batch, std::size_t firstIndex, std::size_t indexCount,
                          GlResources& resources) {
    if (indexCount == 0) {
        return;
    }
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, batch.localToWorld.m);
    const Color tint =
        batch.material && batch.material->HasProperty(ColorId()) ? batch.material->GetColor(ColorId()) : Color::White();
    glUniform4f(uniforms.tint, tint.r, tint.g, tint.b, tint.a);
    glUniform1i(uniforms.clipped, batch.clipped ? 1 : 0);
    const Rect& clip = batch.clipRect;
    glUniform4f(uniforms.clipRect, clip.x, clip.y, clip.x + clip.width, clip.y + clip.height);
    glUniform2f(uniforms.clipSoftness, batch.clipSoftness.x, batch.clipSoftness.y);
    resources.UiTexture(batch.texture).Bind(0);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(firstIndex * sizeof(std::uint32_t)));
    ++drawCalls;
}

} // namespace engine::gl
