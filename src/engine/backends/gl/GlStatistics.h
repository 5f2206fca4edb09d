#pragma once

#include <cstdint>
#include <numeric>
#include <vector>

namespace engine::gl {

// What the last submission cost the device. Uploads and state changes are always counted; pixels only while pixel
// counting is on, since reading the counts back waits for the device to finish.
struct GlStatistics {
    enum class DrawKind { Mesh, Particles, Line, Ui };
    // One draw call and the pixels its fragments wrote (those the depth test, the scissor and the shader kept).
    struct Draw {
        DrawKind kind = DrawKind::Mesh;
        std::int64_t pixels = 0;
    };
    struct Pass {
        int cameraId = 0;
        // Pixels cleared before drawing: the pass's whole rectangle, or none.
        std::int64_t clearedPixels = 0;
        // Nothing was drawn: a later pass covers this one's rectangle with opaque UI.
        bool covered = false;
        std::vector<Draw> draws;

        std::int64_t PixelsWritten() const {
            return std::accumulate(draws.begin(), draws.end(), std::int64_t{0},
                                   [](std::int64_t sum, const Draw& draw) { return sum + draw.pixels; });
        }
        std::int64_t PixelsWritten(DrawKind kind) const {
            std::int64_t sum = 0;
            for (const Draw& draw : draws) {
                sum += draw.kind == kind ? draw.pixels : 0;
            }
            return sum;
        }
    };

    std::vector<Pass> passes;
    int drawCalls = 0;
    // Triangles the meshes' draws sent; draws into the sun's shadow map (not in drawCalls).
    std::int64_t triangles = 0;
    int shadowDraws = 0;
    // Switches of material, texture or blending between draws.
    int stateChanges = 0;
    // Meshes, textures and UI vertex buffers sent to the device, and their bytes.
    int uploads = 0;
    std::int64_t uploadedBytes = 0;

    std::int64_t PixelsWritten() const {
        return std::accumulate(passes.begin(), passes.end(), std::int64_t{0},
                               [](std::int64_t sum, const Pass& pass) { return sum + pass.PixelsWritten(); });
    }
    void CountUpload(std::int64_t bytes) {
        ++uploads;
        uploadedBytes += bytes;
    }
};

} // namespace engine::gl
