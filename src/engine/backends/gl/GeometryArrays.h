#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <span>
#include <vector>

namespace engine::gl {

// Vertex arrays for an upload; an array that is empty or not one entry per vertex reads as a constant (normal up,
// texture coordinate zero, colour white).
struct GeometryView {
    std::span<const Vector3> positions;
    std::span<const Vector3> normals;
    std::span<const Vector2> uv;
    std::span<const Color> colors;
    std::span<const int> indices;
};

// Geometry built on the CPU each frame: lines and particles.
struct GeometryBuffer {
    std::vector<Vector3> positions;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> indices;

    void Clear() {
        positions.clear();
        uv.clear();
        colors.clear();
        indices.clear();
    }
    GeometryView View() const { return {positions, {}, uv, colors, indices}; }
};

} // namespace engine::gl
