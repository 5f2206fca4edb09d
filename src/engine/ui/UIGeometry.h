#pragma once

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

// A widget's geometry in its own space: quads of four vertices each (bottom-left, top-left, top-right,
// bottom-right), a texture coordinate per vertex and colours taken one per vertex from the start of the list.
struct UIGeometry {
    std::vector<Vector3> verts;
    std::vector<Vector2> uvs;
    std::vector<Color> cols;

    void Clear() {
        verts.clear();
        uvs.clear();
        cols.clear();
    }
    bool HasVertices() const { return !verts.empty(); }
};

} // namespace engine
