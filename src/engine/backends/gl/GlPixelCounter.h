#pragma once

#include "engine/backends/gl/GlStatistics.h"

#include <epoxy/gl.h>

#include <cstddef>
#include <vector>

namespace engine::gl {

// Counts the pixels each draw call writes with occlusion queries, while counting is on; off, it costs nothing.
class GlPixelCounter {
public:
    GlPixelCounter() = default;
    GlPixelCounter(const GlPixelCounter&) = delete;
    GlPixelCounter& operator=(const GlPixelCounter&) = delete;
    ~GlPixelCounter();

    void SetCounting(bool on) { counting = on; }
    bool Counting() const { return counting; }

    // Brackets one draw call of the statistics' current pass.
    void Begin(GlStatistics& statistics, GlStatistics::DrawKind kind);
    void End();
    // Waits for the counts of the submission and writes them into its draws.
    void Collect(GlStatistics& statistics);

private:
    struct Pending {
        std::size_t pass;
        std::size_t draw;
    };

    bool counting = false;
    bool open = false;
    std::vector<GLuint> queries;
    std::vector<Pending> pending;
};

} // namespace engine::gl
