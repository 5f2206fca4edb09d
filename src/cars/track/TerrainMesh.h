#pragma once

#include "cars/track/TerrainData.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <vector>

namespace Module::Cars {

// One square piece of a height field's surface, drawn and culled on its own: vertices in the track's space, normals
// from the field's slope, texture coordinates of one unit per cell, vertex tints by slope and height, and two
// triangles per cell, clockwise seen from above.
struct TerrainMesh {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uv;
    std::vector<engine::Color> colors;
    std::vector<int> triangles;

    // Cells along a piece's side.
    static constexpr int ChunkCells = 16;

    // The field's pieces, row by row; the last ones in a row or column may be narrower.
    static std::vector<TerrainMesh> Build(const TerrainData& terrain);
    // A flat square over the whole field at the water's height.
    static TerrainMesh Water(const TerrainData& terrain, float height);
};

} // namespace Module::Cars
