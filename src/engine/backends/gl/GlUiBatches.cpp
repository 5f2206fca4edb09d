/*
 * Draws a pass's UI batches from one vertex and one index buffer kept for each camera. Prepare
 * comes first: it refills the buffers through Upload when the batches or their placement changed,
 * sorting triangles into runs that share state and noting whether an opaque quad covers the pass.
 * Covers reads that note, and Draw walks the runs from that quad onwards, with DrawRun setting
 * scissor, blending, program and texture. The vertices and indices lists are scratch space for an
 * upload, while blending, boundTexture and current remember GL state during one Draw.
 */
#include "engine/backends/gl/GlUiBatches.h"

#include "engine/backends/gl/GlResources.h"
#include "engine/render/Material.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace engine::gl {

namespace {

int ColorId() {
    // The name is looked up once, on the first call, and the id is kept for later ones.
    static const int id = Material::PropertyId("_Color");
    return id;
}

// Batches that draw the same way, so one call covers both.
bool SameState(const UiBatch& a, const UiBatch& b) {
    // The transform counts because it is set once per run as a uniform. Clip values are compared
    // just when both batches are clipped, so leftovers in unclipped ones do not split a run.
    return a.texture == b.texture && a.material == b.material && a.localToWorld == b.localToWorld &&
           a.clipped == b.clipped && (!a.clipped || (a.clipRect == b.clipRect && a.clipSoftness == b.clipSoftness));
}

Color Tint(const UiBatch& batch) {
    return batch.material && batch.material->HasProperty(ColorId()) ? batch.material->GetColor(ColorId())
                                                                    : Color::White();
}

bool Contains(const Rect& outer, const Rect& inner) {
    // An outer rectangle of negative size holds nothing, which Upload relies on when the soft
    // bands use up the whole clip.
    return inner.x >= outer.x && inner.y >= outer.y && inner.x + inner.width <= outer.x + outer.width &&
           inner.y + inner.height <= outer.y + outer.height;
}

bool Touches(const Rect& area, const Rect& bounds) {
    // Edges that merely meet count as touching, so the test errs towards keeping a triangle.
    return bounds.x <= area.x + area.width && bounds.x + bounds.width >= area.x && bounds.y <= area.y + area.height &&
           bounds.y + bounds.height >= area.y;
}

// What the upload reads of one triangle: its bounds in the batch's space, the texture coordinates it spans and how
// its corners' alpha stands.
struct TriangleExtent {
    Rect bounds;
    Vector2 uvMin;
    Vector2 uvMax;
    bool anyAlpha = false;
    bool allSolid = true;

    // Starts from the first corner and widens over all three. Vertex alpha is interpolated between
    // the corners, so a triangle whose corners are all 255 is solid throughout as far as its
    // vertices go; tint, texture and clipping are judged in Upload.
    TriangleExtent(const UiVertex& a, const UiVertex& b, const UiVertex& c) : uvMin(a.uv), uvMax(a.uv) {
        Vector2 low(a.position.x, a.position.y);
        Vector2 high = low;
        for (const UiVertex* point : {&a, &b, &c}) {
            low = Vector2::Min(low, {point->position.x, point->position.y});
            high = Vector2::Max(high, {point->position.x, point->position.y});
            uvMin = Vector2::Min(uvMin, point->uv);
            uvMax = Vector2::Max(uvMax, point->uv);
            anyAlpha = anyAlpha || point->color.a > 0;
            allSolid = allSolid && point->color.a == 255;
        }
        bounds = Rect::MinMaxRect(low.x, low.y, high.x, high.y);
    }
};

// Window pixels of the pass's rectangle, as the viewport rounds it.
struct PixelBox {
    GLint x0 = 0;
    GLint y0 = 0;
    GLint x1 = 0;
    GLint y1 = 0;

    static PixelBox Of(const Rect& rect) {
        const auto x = static_cast<GLint>(std::lround(rect.x));
        const auto y = static_cast<GLint>(std::lround(rect.y));
        // Origin and size are rounded separately: x 0.4 with width 100.4 gives 0 to 100, whereas
        // rounding the far edge, 100.8, would give 101.
        return {x, y, x + static_cast<GLint>(std::lround(rect.width)),
                y + static_cast<GLint>(std::lround(rect.height))};
    }
    // Boxes that do not meet give x1 below x0 or y1 below y0, so Empty must be asked before
    // Scissor: GL rejects a negative width or height and keeps the former scissor box.
    PixelBox Intersect(const PixelBox& other) const {
        return {std::max(x0, other.x0), std::max(y0, other.y0), std::min(x1, other.x1), std::min(y1, other.y1)};
    }
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    void Scissor() const { glScissor(x0, y0, x1 - x0, y1 - y0); }
};

// Maps a batch's local space to window pixels of the pass.
class ToWindow {
public:
    ToWindow(const CameraPass& pass, const UiBatch& batch)
        : matrix(pass.projection * pass.worldToCamera * batch.localToWorld), rect(pass.pixelRect) {}

    Vector2 operator()(const Vector3& local) const {
        const Vector3 ndc = matrix.MultiplyPoint(local);
        // Takes -1..1 to the pass's rectangle: with rect.x 100 and width 200, an ndc.x of 0 lands
        // at 200. Nothing is rounded, so callers can test against pixel centres.
        return {rect.x + (ndc.x + 1.0f) * 0.5f * rect.width, rect.y + (ndc.y + 1.0f) * 0.5f * rect.height};
    }

private:
    Matrix4x4 matrix;
    Rect rect;
};

// The clip rectangle in window pixels: the pixels whose centres lie inside it, and whether it stays a rectangle
// lined up with the window (else the shader clips too).
struct WindowClip {
    PixelBox box;
    bool aligned = true;

    WindowClip(const CameraPass& pass, const UiBatch& batch) {
        const ToWindow toWindow(pass, batch);
        const Rect& clip = batch.clipRect;
        const std::array<Vector2, 4> corners = {
            toWindow({clip.x, clip.y, 0.0f}), toWindow({clip.x, clip.y + clip.height, 0.0f}),
            toWindow({clip.x + clip.width, clip.y + clip.height, 0.0f}), toWindow({clip.x + clip.width, clip.y, 0.0f})};
        constexpr float tolerance = 0.01f;
        // Corners 0 and 1 share a local x, corners 0 and 3 a local y. The first line accepts an
        // upright rectangle, mirrored or not, and the second one turned by a quarter.
        aligned =
            (std::abs(corners[0].x - corners[1].x) < tolerance && std::abs(corners[0].y - corners[3].y) < tolerance) ||
            (std::abs(corners[0].y - corners[1].y) < tolerance && std::abs(corners[0].x - corners[3].x) < tolerance);
        Vector2 low = corners[0];
        Vector2 high = corners[0];
        for (const Vector2& corner : corners) {
            low = Vector2::Min(low, corner);
            high = Vector2::Max(high, corner);
        }
        // Pixel n has its centre at n + 0.5. A clip from 10.3 to 20.4 gives ceil(9.8) = 10 and
        // floor(19.9) + 1 = 20, so pixels 10 to 19 are kept, the upper bound being exclusive. For
        // a clip that is not aligned, this is the box around its corners, which the shader trims
        // further.
        box = {static_cast<GLint>(std::ceil(low.x - 0.5f)), static_cast<GLint>(std::ceil(low.y - 0.5f)),
               static_cast<GLint>(std::floor(high.x - 0.5f)) + 1, static_cast<GLint>(std::floor(high.y - 0.5f)) + 1};
    }
};

// True when two triangles make one rectangle lined up with the window (sharing its diagonal) that covers the centre
// of every pixel of the pass.
bool QuadCoversPass(const std::vector<UiVertex>& vertices, const std::array<std::uint32_t, 3>& first,
                    const std::array<std::uint32_t, 3>& second, const ToWindow& toWindow, const Rect& passRect) {
    std::array<Vector2, 6> points;
    for (std::size_t i = 0; i < 3; ++i) {
        points[i] = toWindow(vertices[first[i]].position);
        points[i + 3] = toWindow(vertices[second[i]].position);
    }
    Vector2 low = points[0];
    Vector2 high = points[0];
    for (const Vector2& point : points) {
        low = Vector2::Min(low, point);
        high = Vector2::Max(high, point);
    }
    constexpr float tolerance = 0.01f;
    // Every point must sit on a corner of the common bounds, which rules out turned or skewed
    // quads.
    const auto onCorner = [&](const Vector2& point) {
        return (std::abs(point.x - low.x) < tolerance || std::abs(point.x - high.x) < tolerance) &&
               (std::abs(point.y - low.y) < tolerance || std::abs(point.y - high.y) < tolerance);
    };
    if (!std::all_of(points.begin(), points.end(), onCorner)) {
        return false;
    }
    // The corners the triangles share must be opposite ones, else they overlap on one half.
    std::vector<Vector2> shared;
    for (std::size_t i = 0; i < 3; ++i) {
        for (std::size_t j = 3; j < 6; ++j) {
            // Compared by position and not by index, because DrawnFlat may have given each
            // triangle its own copies of the shared corners.
            if ((points[i] - points[j]).SqrMagnitude() < tolerance * tolerance) {
                shared.push_back(points[i]);
            }
        }
    }
    // Two halves of a rectangle share exactly two points, and these differ in both x and y. The
    // same triangle twice shares three, and triangles that meet along a side share two with an
    // equal x or y.
    if (shared.size() != 2 || std::abs(shared[0].x - shared[1].x) < tolerance ||
        std::abs(shared[0].y - shared[1].y) < tolerance) {
        return false;
    }
    // Reaching the outermost pixel centres is enough: for a pass from 0 to 100, a quad from 0.3 to
    // 99.8 passes, since the centres run from 0.5 to 99.5.
    return low.x <= passRect.x + 0.5f && low.y <= passRect.y + 0.5f && high.x >= passRect.x + passRect.width - 0.5f &&
           high.y >= passRect.y + passRect.height - 0.5f;
}

} // namespace

// One triangle of a batch as the upload sees it.
struct GlUiBatches::Triangle {
    // Indices into the merged vertex list, not into the batch's own.
    std::array<std::uint32_t, 3> corners;
    bool opaque = false;
    bool fades = false;
    bool textured = true;
};

// Needs the GL context that made these objects to be current.
GlUiBatches::~GlUiBatches() {
    for (auto& [camera, uploaded] : uploads) {
        glDeleteBuffers(1, &uploaded.indexBuffer);
        glDeleteBuffers(1, &uploaded.vertexBuffer);
        glDeleteVertexArrays(1, &uploaded.vertexArray);
    }
}

bool GlUiBatches::Build(std::string& error) {
    for (const bool perspective : {false, true}) {
        for (const bool fading : {false, true}) {
            for (const bool textured : {false, true}) {
                // The index order, perspective then fading then textured, must match the lookup in
                // Use. The first variant that fails to build ends the whole build with its error.
                if (!BuildVariant(variants[perspective][fading][textured], {perspective, fading, textured}, error)) {
                    return false;
                }
            }
        }
    }
    return true;
}

bool GlUiBatches::BuildVariant(Variant& variant, const UiShader::Form& form, std::string& error) {
    if (!variant.program.Build(UiShader::VertexSource(form), UiShader::FragmentSource(form), error)) {
        return false;
    }
    const GlProgram& program = variant.program;
    // Filled by position, so this list must keep the order of the fields in Uniforms.
    variant.uniforms = {program.Uniform("uModel"),    program.Uniform("uViewProjection"),
                        program.Uniform("uTexture"),  program.Uniform("uTint"),
                        program.Uniform("uClipRect"), program.Uniform("uClipSoftness")};
    return true;
}

// Picks the program for this projection and run and makes it current, so it must be called before
// the run's uniforms are set: glUniform calls act on the program in use.
const GlUiBatches::Variant& GlUiBatches::Use(bool fades, bool textured, const CameraPass& pass,
                                             GlStatistics& statistics) {
    // A projection whose last row is (0, 0, 0, 1) keeps w at 1: no perspective to correct for.
    const Matrix4x4& projection = pass.projection;
    const bool perspective =
        projection(3, 0) != 0.0f || projection(3, 1) != 0.0f || projection(3, 2) != 0.0f || projection(3, 3) != 1.0f;
    const Variant& wanted = variants[perspective][fades][textured];
    const Matrix4x4 viewProjection = pass.projection * pass.worldToCamera;
    // The view projection and the sampler's unit are set just on a switch. That holds because Draw
    // clears current at its start and passes the same camera to each run.
    if (current != &wanted) {
        // The first program of a Draw is not counted, as there was none to switch from.
        statistics.stateChanges += current ? 1 : 0;
        current = &wanted;
        wanted.program.Use();
        glUniformMatrix4fv(wanted.uniforms.viewProjection, 1, GL_FALSE, viewProjection.m);
        glUniform1i(wanted.uniforms.texture, 0);
    }
    return wanted;
}

// Used when the texture has one colour over the triangle's coordinates: that colour is multiplied
// into the vertices, rounded to the nearest value, and the triangle then needs no texture. For
// example 128 times 200 becomes 25727 / 255 = 100.
void GlUiBatches::DrawnFlat(Triangle& triangle, Color32 texel) {
    const auto times = [](std::uint8_t a, std::uint8_t b) { return static_cast<std::uint8_t>((a * b + 127) / 255); };
    // Copies of the corners, which the quad's other triangle may share, carry the texel's colour.
    for (std::uint32_t& corner : triangle.corners) {
        // Taken by value, since push_back may move the list while the copy is being added.
        UiVertex copy = vertices[corner];
        copy.color = Color32(times(copy.color.r, texel.r), times(copy.color.g, texel.g), times(copy.color.b, texel.b),
                             times(copy.color.a, texel.a));
        corner = static_cast<std::uint32_t>(vertices.size());
        vertices.push_back(copy);
    }
    triangle.textured = false;
}

GlUiBatches::Uploaded& GlUiBatches::BuffersOf(int cameraId) {
    // A camera seen for the first time gets a new entry here, whose zero vertexArray means its GL
    // objects are still to be made.
    Uploaded& uploaded = uploads[cameraId];
    if (uploaded.vertexArray) {
        return uploaded;
    }
    glGenVertexArrays(1, &uploaded.vertexArray);
    glGenBuffers(1, &uploaded.vertexBuffer);
    glGenBuffers(1, &uploaded.indexBuffer);
    glBindVertexArray(uploaded.vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, uploaded.vertexBuffer);
    // The vertex array records the index buffer bound while it is bound, and the attribute
    // pointers below record the current vertex buffer. Upload and Draw therefore need just the
    // vertex array to find both.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uploaded.indexBuffer);
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Normalised, so a colour byte of 255 reaches the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(UiVertex, color)));
    // Unbound so that a later index buffer binding elsewhere does not alter this vertex array.
    glBindVertexArray(0);
    return uploaded;
}

void GlUiBatches::Prepare(const CameraPass& pass, GlResources& resources, GlStatistics& statistics) {
    Uploaded& uploaded = BuffersOf(pass.cameraId);
    const Matrix4x4 viewProjection = pass.projection * pass.worldToCamera;
    // A revision of 0 is never taken as unchanged, so such a pass is uploaded each time. The view
    // and rectangle are compared as well because the covering test in Upload is made in window
    // pixels.
    if (pass.uiBatchesRevision != 0 && uploaded.revision == pass.uiBatchesRevision &&
        uploaded.viewProjection == viewProjection && uploaded.pixelRect == pass.pixelRect) {
        return;
    }
    uploaded.revision = pass.uiBatchesRevision;
    uploaded.viewProjection = viewProjection;
    uploaded.pixelRect = pass.pixelRect;
    Upload(pass, uploaded, resources, statistics);
}

// Answers from the last upload for this camera, so Prepare must have run for the pass first.
bool GlUiBatches::Covers(const CameraPass& pass) const {
    const auto found = uploads.find(pass.cameraId);
    return !pass.uiBatches.empty() && found != uploads.end() && found->second.covers;
}

void GlUiBatches::AddTriangle(const Triangle& triangle, std::size_t batch, const std::vector<UiBatch>& batches,
                              Uploaded& into) {
    // Compares with the last run alone and never looks further back, because UI is drawn back to
    // front. Opaque, opaque, blended, opaque in one batch gives three runs of 6, 3 and 3 indices.
    // Triangles of a later batch may join a run, which then draws with its first batch's state.
    const Run* last = into.runs.empty() ? nullptr : &into.runs.back();
    if (!last || last->opaque != triangle.opaque || last->fades != triangle.fades ||
        last->textured != triangle.textured || !SameState(batches[last->batch], batches[batch])) {
        into.runs.push_back({batch, indices.size(), 0, triangle.opaque, triangle.fades, triangle.textured});
    }
    indices.insert(indices.end(), triangle.corners.begin(), triangle.corners.end());
    into.runs.back().indexCount += 3;
}

void GlUiBatches::Upload(const CameraPass& pass, Uploaded& into, GlResources& resources, GlStatistics& statistics) {
    vertices.clear();
    indices.clear();
    into.runs.clear();
    into.covers = false;
    into.firstDrawn = 0;
    const std::vector<UiBatch>& batches = pass.uiBatches;
    const Rect passRect = pass.pixelRect;
    for (std::size_t b = 0; b < batches.size(); ++b) {
        const UiBatch& batch = batches[b];
        // Moves the batch's indices to its place in the merged list, including copies added by
        // DrawnFlat. After a batch of four vertices with one flat triangle, the next base is 7, so
        // local index 2 becomes 9.
        const auto base = static_cast<std::uint32_t>(vertices.size());
        const std::size_t count = batch.vertices.size();
        vertices.insert(vertices.end(), batch.vertices.begin(), batch.vertices.end());
        // Inside the soft band the shader fades, so only what lies wholly within it can be opaque.
        const Rect& clip = batch.clipRect;
        // A clip from 0 to 100 with softness 10 leaves 10 to 90 unfaded. With softness over half
        // the size, the width turns negative and no triangle counts as unfaded.
        const Rect unfaded(clip.x + batch.clipSoftness.x, clip.y + batch.clipSoftness.y,
                           clip.width - 2.0f * batch.clipSoftness.x, clip.height - 2.0f * batch.clipSoftness.y);
        const bool tintOpaque = Tint(batch).a >= 1.0f;
        const bool soft = batch.clipped && (batch.clipSoftness.x > 0.0f || batch.clipSoftness.y > 0.0f);
        const ToWindow toWindow(pass, batch);
        // The last opaque triangle of this batch, to find a quad that covers the whole pass.
        std::optional<Triangle> previous;
        // Leftover indices that do not make up a whole triangle are ignored.
        for (std::size_t i = 0; i + 2 < batch.indices.size(); i += 3) {
            const std::uint32_t* corners = &batch.indices[i];
            // A triangle reaching past its batch's vertices would read another batch's: it is left out.
            if (corners[0] >= count || corners[1] >= count || corners[2] >= count) {
                continue;
            }
            const TriangleExtent extent(batch.vertices[corners[0]], batch.vertices[corners[1]],
                                        batch.vertices[corners[2]]);
            // Triangles with zero alpha at each corner, or wholly outside the clip, never reach
            // the index buffer.
            if (!extent.anyAlpha || (batch.clipped && !Touches(clip, extent.bounds))) {
                continue;
            }
            Triangle triangle{{base + corners[0], base + corners[1], base + corners[2]}};
            triangle.fades = soft && !Contains(unfaded, extent.bounds);
            // Opaque triangles are drawn with blending off, so tint, corners, clip fade and the
            // texels they span must all be solid.
            triangle.opaque = tintOpaque && extent.allSolid && !triangle.fades &&
                              resources.UiTextureOpaque(batch.texture, extent.uvMin, extent.uvMax);
            // Done after the opaque test, which looks at the batch's own vertices, and before the
            // triangle is stored, since it changes the triangle's corners.
            if (const auto texel = GlResources::UiTextureFlatColour(batch.texture, extent.uvMin, extent.uvMax)) {
                DrawnFlat(triangle, *texel);
            }
            if (triangle.opaque && previous &&
                QuadCoversPass(vertices, previous->corners, triangle.corners, toWindow, passRect)) {
                into.covers = true;
                // The previous triangle's indices are the last three stored: with 30 stored they
                // are 27 to 29, so drawing starts at 27. A later covering quad moves the start
                // further on.
                into.firstDrawn = indices.size() - 3;
            }
            // A blended triangle breaks the pair, while triangles skipped above do not, as they
            // store nothing. Hence previous, when set, is the last triangle in the index list.
            previous = triangle.opaque ? std::optional<Triangle>(triangle) : std::nullopt;
            AddTriangle(triangle, b, batches, into);
        }
    }
    glBindVertexArray(into.vertexArray);
    // The vertex array brings its index buffer with it but not the array buffer binding, which has
    // to be made here.
    glBindBuffer(GL_ARRAY_BUFFER, into.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(UiVertex)), vertices.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    statistics.CountUpload(
        static_cast<std::int64_t>(vertices.size() * sizeof(UiVertex) + indices.size() * sizeof(std::uint32_t)));
}

void GlUiBatches::Draw(const CameraPass& pass, GlResources& resources, GlPixelCounter& counter,
                       GlStatistics& statistics) {
    const auto found = uploads.find(pass.cameraId);
    if (pass.uiBatches.empty() || found == uploads.end() || found->second.runs.empty()) {
        return;
    }
    const Uploaded& uploaded = found->second;
    glBindVertexArray(uploaded.vertexArray);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    // The UI lies on its camera's plane, where the near plane would cut it away.
    glEnable(GL_DEPTH_CLAMP);
    // Adds the source colour whole, as suits colours already multiplied by their alpha.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // Forgets what the last Draw left, since other drawing may have changed the GL state since
    // then; the first run thus sets its blending, program and texture afresh.
    blending.reset();
    boundTexture = 0;
    current = nullptr;
    for (const Run& run : uploaded.runs) {
        const std::size_t end = run.firstIndex + run.indexCount;
        // Runs that end before the covering quad are skipped and the one it starts in is cut
        // short: with firstDrawn 18, a run of 12 indices from 12 becomes 6 from 18.
        if (end > uploaded.firstDrawn) {
            const std::size_t first = std::max(run.firstIndex, uploaded.firstDrawn);
            DrawRun(pass, {run.batch, first, end - first, run.opaque, run.fades, run.textured}, resources, counter,
                    statistics);
        }
    }
    // The runs may have narrowed the scissor, so it goes back to the pass's whole rectangle.
    PixelBox::Of(pass.pixelRect).Scissor();
    glBindVertexArray(0);
    glDisable(GL_DEPTH_CLAMP);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_DEPTH_TEST);
}

void GlUiBatches::DrawRun(const CameraPass& pass, const Run& run, GlResources& resources, GlPixelCounter& counter,
                          GlStatistics& statistics) {
    const UiBatch& batch = pass.uiBatches[run.batch];
    PixelBox scissor = PixelBox::Of(pass.pixelRect);
    bool shaderClips = false;
    if (batch.clipped) {
        const WindowClip clip(pass, batch);
        scissor = scissor.Intersect(clip.box);
        // A scissor can cut just along whole window pixels, so a turned clip or a soft edge needs
        // the clipping variant of the shader.
        shaderClips = !clip.aligned || run.fades;
    }
    // Leaves before any state changes, so a run with no pixels costs no switch and no draw call.
    if (scissor.Empty()) {
        return;
    }
    scissor.Scissor();
    // An empty optional differs from both values, so the first run enters here. The count below
    // asks whether blending was known, not whether it was on, so that first setting is not
    // counted.
    if (blending != !run.opaque) {
        if (run.opaque) {
            glDisable(GL_BLEND);
        } else {
            glEnable(GL_BLEND);
        }
        statistics.stateChanges += blending ? 1 : 0;
        blending = !run.opaque;
    }
    const Variant::Uniforms& uniforms = Use(shaderClips, run.textured, pass, statistics).uniforms;
    glUniformMatrix4fv(uniforms.model, 1, GL_FALSE, batch.localToWorld.m);
    const Color tint = Tint(batch);
    glUniform4f(uniforms.tint, tint.r, tint.g, tint.b, tint.a);
    if (shaderClips) {
        const Rect& clip = batch.clipRect;
        // Passed as lowest and highest corner in the batch's own space, not as origin and size.
        glUniform4f(uniforms.clipRect, clip.x, clip.y, clip.x + clip.width, clip.y + clip.height);
        glUniform2f(uniforms.clipSoftness, batch.clipSoftness.x, batch.clipSoftness.y);
    }
    // Untextured runs leave the bound texture alone, so textured runs on either side of one can
    // share it without a switch.
    if (run.textured) {
        const GlTexture& texture = resources.UiTexture(batch.texture);
        if (texture.Id() != boundTexture) {
            statistics.stateChanges += boundTexture ? 1 : 0;
            texture.Bind(0);
            boundTexture = texture.Id();
        }
    }
    counter.Begin(statistics, GlStatistics::DrawKind::Ui);
    // With an index buffer bound, the pointer is a byte offset into it: index 18 starts at byte
    // 72.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(run.indexCount), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(run.firstIndex * sizeof(std::uint32_t)));
    counter.End();
}

} // namespace engine::gl
