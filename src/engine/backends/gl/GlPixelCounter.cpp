/*
 * Records each draw call in the current pass and, with counting on, wraps it in a samples-passed
 * query. Begin, End and Collect must run in that order, and the query objects are kept for reuse.
 */
#include "engine/backends/gl/GlPixelCounter.h"

namespace engine::gl {

GlPixelCounter::~GlPixelCounter() {
    if (!queries.empty()) {
        glDeleteQueries(static_cast<GLsizei>(queries.size()), queries.data());
    }
}

void GlPixelCounter::Begin(GlStatistics& statistics, GlStatistics::DrawKind kind) {
    ++statistics.drawCalls;
    if (statistics.passes.empty()) {
        return;
    }
    GlStatistics::Pass& pass = statistics.passes.back();
    pass.draws.push_back({kind, 0});
    if (!counting) {
        return;
    }
    // The pool grows only when this submission needs more queries than any before it.
    if (pending.size() == queries.size()) {
        GLuint query = 0;
        glGenQueries(1, &query);
        queries.push_back(query);
    }
    glBeginQuery(GL_SAMPLES_PASSED, queries[pending.size()]);
    // Indices stay right when the vectors of passes and draws grow, where pointers would not.
    pending.push_back({statistics.passes.size() - 1, pass.draws.size() - 1});
    open = true;
}

void GlPixelCounter::End() {
    if (open) {
        glEndQuery(GL_SAMPLES_PASSED);
        open = false;
    }
}

// The i-th pending entry belongs to the i-th query. Fetching GL_QUERY_RESULT blocks until the GPU
// has that count.
void GlPixelCounter::Collect(GlStatistics& statistics) {
    for (std::size_t i = 0; i < pending.size(); ++i) {
        GLuint64 samples = 0;
        glGetQueryObjectui64v(queries[i], GL_QUERY_RESULT, &samples);
        statistics.passes[pending[i].pass].draws[pending[i].draw].pixels = static_cast<std::int64_t>(samples);
    }
    pending.clear();
}

} // namespace engine::gl
