#pragma once

#include "engine/math/Color32.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Image;

// One vertex ready for a GPU: position in UI world units, texture coordinate and colour.
struct UIVertex {
    Vector3 position;
    Vector2 uv;
    Color32 color;
};

// Quads (four vertices each, drawn as two triangles) that share a texture and a clip rectangle.
struct UIDrawBatch {
    const Image* texture = nullptr; // null: plain colour
    int panelDepth = 0;
    bool clipped = false;
    Rect clipRect;        // in UI world units, when clipped
    Vector2 clipSoftness; // width of the faded edge inside the clip rectangle
    std::vector<UIVertex> vertices;

    int QuadCount() const { return static_cast<int>(vertices.size() / 4); }
};

// What one UI root draws in a frame, back to front: panels by depth, then their widgets by depth.
struct UIDrawList {
    std::vector<UIDrawBatch> batches;

    void Clear() { batches.clear(); }
    int VertexCount() const {
        int count = 0;
        for (const UIDrawBatch& batch : batches) {
            count += static_cast<int>(batch.vertices.size());
        }
        return count;
    }
};

} // namespace engine
