/*
 * Checks the ground meshes made from a grid of heights, the flat water mesh, and the reading of
 * such a grid from JSON. Build cuts the grid into pieces of at most 16 x 16 cells, and each piece
 * has its own vertices, normals, texture coordinates and colours. The mesh tests share one small
 * field with a wall at its last column, so level and steep ground are both present. Data that does
 * not fit together has to be refused with a message in the log.
 */
#include "cars/track/TerrainMesh.h"

#include "engine/core/Json.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>

using engine::Vector3;
using Module::Cars::TerrainData;
using Module::Cars::TerrainMesh;

namespace {

// A field of `columns` x `rows` heights 10 m apart from (-5, -5), level at 0 but for a steep wall along its last
// column.
TerrainData Field(int columns, int rows) {
    TerrainData terrain;
    terrain.origin = {-5.0f, -5.0f};
    terrain.cell = 10.0f;
    terrain.columns = columns;
    terrain.rows = rows;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Heights are stored row by row, so the one at (column, row) has index row * columns +
            // column. The wall rises 30 m over one 10 m cell, about 72 degrees.
            terrain.heights.push_back(column == columns - 1 ? 30.0f : 0.0f);
        }
    }
    terrain.steepColor = engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
    return terrain;
}

TEST(TerrainMeshTest, SplitsTheFieldIntoPiecesThatTogetherCoverEveryCellOnce) {
    const TerrainData terrain = Field(40, 20);
    const std::vector<TerrainMesh> pieces = TerrainMesh::Build(terrain);
    // 39 x 19 cells in pieces of 16: three across, two down.
    ASSERT_EQ(pieces.size(), 6u);
    std::size_t triangles = 0;
    for (const TerrainMesh& piece : pieces) {
        triangles += piece.triangles.size() / 3;
        EXPECT_EQ(piece.vertices.size(), piece.normals.size());
        EXPECT_EQ(piece.vertices.size(), piece.uv.size());
        EXPECT_EQ(piece.vertices.size(), piece.colors.size());
    }
    // Two triangles per cell. A cell left out, or built by two neighbouring pieces, would change
    // the sum.
    EXPECT_EQ(triangles, 2u * 39u * 19u);
    EXPECT_EQ(pieces[0].vertices[0], Vector3(-5.0f, 0.0f, -5.0f));
    // The next vertex is one cell further along x, so a row is filled before the next begins.
    EXPECT_EQ(pieces[0].vertices[1], Vector3(5.0f, 0.0f, -5.0f));
}

TEST(TerrainMeshTest, EveryTriangleFacesUpAndLevelGroundKeepsItsColourWhereSteepGroundTurnsToRock) {
    // 17 cells across make one piece of 16 and one of 1, so the wall falls entirely in the last
    // piece and the first is level.
    const TerrainData terrain = Field(18, 3);
    const std::vector<TerrainMesh> pieces = TerrainMesh::Build(terrain);
    for (const TerrainMesh& piece : pieces) {
        for (std::size_t i = 0; i < piece.triangles.size(); i += 3) {
            const Vector3 a = piece.vertices[piece.triangles[i]];
            const Vector3 b = piece.vertices[piece.triangles[i + 1]];
            const Vector3 c = piece.vertices[piece.triangles[i + 2]];
            // Clockwise seen from above: the front faces up.
            EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f);
        }
    }
    const TerrainMesh& first = pieces[0];
    EXPECT_EQ(first.colors[0], engine::Color::White());
    EXPECT_EQ(first.normals[0], Vector3::Up());
    const TerrainMesh& last = pieces.back();
    // The last vertex lies on the wall's top edge, where the steep colour has replaced white
    // completely.
    EXPECT_EQ(last.colors.back(), terrain.steepColor);
}

TEST(TerrainMeshTest, WaterCoversTheWholeFieldAtItsHeight) {
    const TerrainData terrain = Field(5, 4);
    const TerrainMesh water = TerrainMesh::Water(terrain, -2.0f);
    ASSERT_EQ(water.vertices.size(), 4u);
    EXPECT_EQ(water.vertices[0], Vector3(-5.0f, -2.0f, -5.0f));
    // The corner opposite the first: 4 cells of 10 m from -5 reach 35, and 3 cells reach 25.
    EXPECT_EQ(water.vertices[2], Vector3(35.0f, -2.0f, 25.0f));
    const Vector3 facing = Vector3::Cross(water.vertices[1] - water.vertices[0], water.vertices[2] - water.vertices[0]);
    EXPECT_GT(facing.y, 0.0f);
}

TEST(TerrainDataTest, RefusesAFieldThatDoesNotAddUp) {
    // Has no braces, so that a case can add its own heights before closing the object.
    const std::string good = R"("origin": [0, 0], "cell": 8, "columns": 2, "rows": 2)";
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"too few heights", "{" + good + R"(, "heights": [0, 1, 2]})"},
        {"a height not a number", "{" + good + R"(, "heights": [0, 1, 2, "x"]})"},
        {"no origin", R"({"cell": 8, "columns": 2, "rows": 2, "heights": [0, 0, 0, 0]})"},
        {"no cell size", R"({"origin": [0, 0], "cell": 0, "columns": 2, "rows": 2, "heights": [0, 0, 0, 0]})"},
        {"one row", R"({"origin": [0, 0], "cell": 8, "columns": 4, "rows": 1, "heights": [0, 0, 0, 0]})"},
        {"too wide", R"({"origin": [0, 0], "cell": 8, "columns": 5000, "rows": 2, "heights": []})"},
    };
    for (const auto& c : cases) {
        // A new capture for each case, so that a message from one refusal cannot stand in for
        // another's.
        testing_support::LogCapture log;
        EXPECT_FALSE(TerrainData::Read(*engine::ParseJson(c.text), "test")) << c.name;
        EXPECT_FALSE(log.Entries().empty()) << c.name;
    }
    const auto read = TerrainData::Read(
        *engine::ParseJson("{" + good + R"(, "heights": [0, 1, 2, 3], "water": {"height": -1, "material": "w"}})"),
        "test");
    ASSERT_TRUE(read);
    // Column 1 of row 1 is index 1 * 2 + 1 = 3, the last height.
    EXPECT_EQ(read->HeightAt(1, 1), 3.0f);
    ASSERT_TRUE(read->water);
    EXPECT_EQ(read->water->height, -1.0f);
    // An optional setting the text leaves out stays empty instead of getting a default.
    EXPECT_FALSE(read->highFrom);
}

} // namespace
