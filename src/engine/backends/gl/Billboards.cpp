/*
 * Builds camera-facing triangles on the CPU: lines become bands and particles become single
 * squares. Both functions append to the caller's buffer, which may already hold geometry, so
 * indices start from the number of positions found there. Positions, uv and colors grow in step,
 * one entry per vertex.
 */
#include "engine/backends/gl/Billboards.h"

#include "engine/math/MathFunctions.h"

#include <algorithm>
#include <cmath>

namespace engine::gl {

namespace {

// The band widens at right angles to both the line and the view. Where the two are nearly parallel
// their cross product vanishes, and world up stands in for the view.
Vector3 Side(const Vector3& direction, const Vector3& toCamera) {
    Vector3 side = Vector3::Cross(direction, toCamera);
    if (side.SqrMagnitude() < 1e-12f) {
        side = Vector3::Cross(direction, Vector3::Up());
    }
    return side.Normalized();
}

} // namespace

void AppendLineBand(const LineDrawItem& line, const Vector3& cameraPosition, GeometryBuffer& out) {
    std::vector<Vector3> points = line.points;
    // Repeating the first point closes the ring; a loop of two points would only run back over
    // itself.
    if (line.loop && points.size() > 2) {
        points.push_back(points.front());
    }
    if (points.size() < 2) {
        return;
    }
    // Distance, not point number, drives width and colour: points at 0, 1 and 4 along the line get
    // t of 0, 0.25 and 1.
    std::vector<float> along(points.size(), 0.0f);
    for (std::size_t i = 1; i < points.size(); ++i) {
        along[i] = along[i - 1] + (points[i] - points[i - 1]).Magnitude();
    }
    // Points that all coincide have no length; 1 avoids dividing by zero.
    const float length = along.back() > 0.0f ? along.back() : 1.0f;
    const int first = static_cast<int>(out.positions.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // The direction runs from the previous point to the next, so both segments at a joint
        // share its two vertices and leave no gap. The ends use their single neighbour.
        const Vector3& before = points[i == 0 ? 0 : i - 1];
        const Vector3& after = points[i + 1 == points.size() ? i : i + 1];
        const float t = along[i] / length;
        const float halfWidth = 0.5f * math::Lerp(line.startWidth, line.endWidth, t);
        const Vector3 side = Side(after - before, cameraPosition - points[i]) * halfWidth;
        const Color color = Color::Lerp(line.startColor, line.endColor, t);
        out.positions.push_back(points[i] - side);
        out.positions.push_back(points[i] + side);
        out.uv.emplace_back(t, 0.0f);
        out.uv.emplace_back(t, 1.0f);
        out.colors.push_back(color);
        out.colors.push_back(color);
    }
    for (int i = 0; i + 1 < static_cast<int>(points.size()); ++i) {
        // Each point has two vertices, so with first at 10, segment 1 joins 12 and 13 to 14 and
        // 15.
        const int a = first + 2 * i;
        out.indices.insert(out.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
    }
}

void AppendParticleQuads(const ParticleDrawItem& particles, const Vector3& cameraRight, const Vector3& cameraUp,
                         GeometryBuffer& out) {
    const int columns = std::max(particles.sheetColumns, 1);
    const int rows = std::max(particles.sheetRows, 1);
    const Vector2 tileSize(1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows));
    for (const ParticleVertex& particle : particles.particles) {
        // Texture v runs up, tiles are counted from the top row.
        const int tile = std::clamp(particle.tile, 0, columns * rows - 1);
        // With 4 columns and 2 rows, tile 5 is column 1 of the lower row: low is (0.25, 0) and
        // high (0.5, 0.5).
        const Vector2 low(static_cast<float>(tile % columns) * tileSize.x,
                          1.0f - static_cast<float>(tile / columns + 1) * tileSize.y);
        const Vector2 high = low + tileSize;
        const float radians = particle.rotation * math::Deg2Rad;
        const float half = 0.5f * particle.size;
        // Both axes turn together, which keeps the square's shape: at 90 degrees right points
        // along the camera's up, and up along minus its right.
        const Vector3 right = (cameraRight * std::cos(radians) + cameraUp * std::sin(radians)) * half;
        const Vector3 up = (cameraUp * std::cos(radians) - cameraRight * std::sin(radians)) * half;
        const int first = static_cast<int>(out.positions.size());
        out.positions.insert(out.positions.end(), {particle.position - right - up, particle.position + right - up,
                                                   particle.position + right + up, particle.position - right + up});
        out.uv.insert(out.uv.end(), {low, Vector2(high.x, low.y), high, Vector2(low.x, high.y)});
        out.colors.insert(out.colors.end(), 4, particle.color);
        out.indices.insert(out.indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
}

} // namespace engine::gl
