#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <cstdint>
#include <vector>

namespace engine {

class Material;
class Texture;

struct UiVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

// Geometry of the widget kit that draws in one go: triangles of one texture under one clip rectangle. Positions and
// the clip rectangle are in the batch's local space (a panel's), which localToWorld maps into the UI camera's world.
struct UiBatch {
    std::vector<UiVertex> vertices;
    // Triples of indices into vertices, clockwise seen from the camera.
    std::vector<std::uint32_t> indices;
    // Null draws plain vertex colours.
    const Texture* texture = nullptr;
    // Null uses the back end's default UI shader.
    const Material* material = nullptr;
    Matrix4x4 localToWorld = Matrix4x4::Identity();
    // Outside the rectangle nothing is drawn; inside the softness band (in local units) alpha fades to the edge.
    bool clipped = false;
    Rect clipRect;
    Vector2 clipSoftness;

    // Appends a quad of corners in order bottom-left, top-left, top-right, bottom-right as two triangles.
    void AddQuad(const UiVertex& bottomLeft, const UiVertex& topLeft, const UiVertex& topRight,
                 const UiVertex& bottomRight) {
        const auto first = static_cast<std::uint32_t>(vertices.size());
        vertices.insert(vertices.end(), {bottomLeft, topLeft, topRight, bottomRight});
        indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
    }
};

} // namespace engine
