/*
 * Turns a height field into drawable meshes: square chunks of ground, plus a flat water sheet on
 * request. Build walks the grid in chunk-sized steps and Chunk emits vertices, normals, tints and
 * triangles for one of them. Positions include the field's origin, so the meshes fit together
 * without offsets. Heights and normals are taken from the whole field, which makes neighbouring
 * chunks agree along their shared edge. The field must be at least 2 x 2, as TerrainData::Read
 * ensures.
 */
#include "cars/track/TerrainMesh.h"

#include "engine/math/MathFunctions.h"

#include <algorithm>

namespace Module::Cars {

using engine::Color;
using engine::Vector3;

namespace {

// Ground this far from level (1 - the normal's height) shows as rock from the first value to the second.
constexpr float SteepFrom = 0.2f;
// With these values the blend starts where the normal's height is 0.8, a slope of about 37
// degrees, and is full at 0.5, a slope of 60 degrees.
constexpr float SteepFull = 0.5f;
// Metres above the height tint's start where it is full.
constexpr float HighBlend = 30.0f;

Vector3 NormalAt(const TerrainData& terrain, int column, int row) {
    // Neighbours are clamped at the border, where the slope becomes one-sided. Dividing by the
    // actual distance keeps it right: heights 0 and 16 across two 16 m cells give 0.5. Two columns
    // and rows are the minimum, or the distance would be zero.
    const int left = std::max(column - 1, 0);
    const int right = std::min(column + 1, terrain.columns - 1);
    const int down = std::max(row - 1, 0);
    const int up = std::min(row + 1, terrain.rows - 1);
    const float dx = (terrain.HeightAt(right, row) - terrain.HeightAt(left, row)) /
                     (static_cast<float>(right - left) * terrain.cell);
    const float dz = (terrain.HeightAt(column, up) - terrain.HeightAt(column, down)) /
                     (static_cast<float>(up - down) * terrain.cell);
    return Vector3(-dx, 1.0f, -dz).Normalized();
}

Color TintAt(const TerrainData& terrain, const Vector3& normal, float height) {
    const float steep = engine::math::SmoothStep(0.0f, 1.0f, (1.0f - normal.y - SteepFrom) / (SteepFull - SteepFrom));
    Color tint = Color::Lerp(Color::White(), terrain.steepColor, steep);
    if (terrain.highFrom) {
        // Steepness takes away from the height tint, so fully steep ground keeps its own colour at
        // any height. On level ground with highFrom 40, a height of 55 is half tinted and 70
        // fully.
        const float high = engine::math::Clamp01((height - *terrain.highFrom) / HighBlend) * (1.0f - steep);
        tint = Color::Lerp(tint, terrain.highColor, high);
    }
    return tint;
}

TerrainMesh Chunk(const TerrainData& terrain, int firstColumn, int firstRow) {
    TerrainMesh mesh;
    // The last column and row are included, so adjoining chunks both hold the border vertices and
    // no gap opens between them.
    const int lastColumn = std::min(firstColumn + TerrainMesh::ChunkCells, terrain.columns - 1);
    const int lastRow = std::min(firstRow + TerrainMesh::ChunkCells, terrain.rows - 1);
    const int across = lastColumn - firstColumn + 1;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int column = firstColumn; column <= lastColumn; ++column) {
            const float height = terrain.HeightAt(column, row);
            const Vector3 normal = NormalAt(terrain, column, row);
            mesh.vertices.emplace_back(terrain.origin.x + static_cast<float>(column) * terrain.cell, height,
                                       terrain.origin.y + static_cast<float>(row) * terrain.cell);
            mesh.normals.push_back(normal);
            // Field-wide coordinates, one texture repeat per cell, so the pattern runs on across
            // chunk borders.
            mesh.uv.emplace_back(static_cast<float>(column), static_cast<float>(row));
            mesh.colors.push_back(TintAt(terrain, normal, height));
        }
    }
    for (int row = 0; row < lastRow - firstRow; ++row) {
        for (int column = 0; column < across - 1; ++column) {
            const int corner = row * across + column;
            const int ahead = corner + across;
            // Clockwise seen from above, so the ground faces up. With 5 vertices across, the cell
            // at row 1, column 2 has corner 7 and ahead 12, giving 7, 12, 13 and 7, 13, 8.
            mesh.triangles.insert(mesh.triangles.end(), {corner, ahead, ahead + 1, corner, ahead + 1, corner + 1});
        }
    }
    return mesh;
}

} // namespace

std::vector<TerrainMesh> TerrainMesh::Build(const TerrainData& terrain) {
    std::vector<TerrainMesh> chunks;
    // Stops before the last row because n rows of heights make n - 1 rows of cells; a chunk
    // starting there would have no triangles.
    for (int row = 0; row < terrain.rows - 1; row += ChunkCells) {
        for (int column = 0; column < terrain.columns - 1; column += ChunkCells) {
            chunks.push_back(Chunk(terrain, column, row));
        }
    }
    return chunks;
}

TerrainMesh TerrainMesh::Water(const TerrainData& terrain, float height) {
    TerrainMesh mesh;
    // Measured in cells, not heights: 80 columns 16 m apart span 1264 m.
    const float width = static_cast<float>(terrain.columns - 1) * terrain.cell;
    const float depth = static_cast<float>(terrain.rows - 1) * terrain.cell;
    const float x = terrain.origin.x;
    const float z = terrain.origin.y;
    mesh.vertices = {{x, height, z}, {x, height, z + depth}, {x + width, height, z + depth}, {x + width, height, z}};
    mesh.normals.assign(4, Vector3::Up());
    // One repeat per cell, the same density as the ground.
    mesh.uv = {{0.0f, 0.0f},
               {0.0f, depth / terrain.cell},
               {width / terrain.cell, depth / terrain.cell},
               {width / terrain.cell, 0.0f}};
    mesh.colors.assign(4, Color::White());
    mesh.triangles = {0, 1, 2, 0, 2, 3};
    return mesh;
}

} // namespace Module::Cars
