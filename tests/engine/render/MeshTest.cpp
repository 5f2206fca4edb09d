/*
 * Checks that a mesh keeps its vertices, triangles, bounds and revision consistent, whether they
 * are set by calls, copied or loaded from JSON. Most tests start from the same quad and change it.
 * Setting triangles measures the bounds, while setting vertices alone leaves them as they were.
 * Vertices can also be owed: a function is handed over and runs only when something first needs
 * the result.
 */
#include "engine/render/Mesh.h"
#include "engine/core/Json.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using engine::Mesh;
using engine::Vector3;

// A 2 x 4 quad in the xz plane.
void MakeQuad(Mesh& mesh) {
    // Vertices go first because triangle indices are checked against the vertices already present.
    mesh.SetVertices({{-1, 0, -2}, {-1, 0, 2}, {1, 0, 2}, {1, 0, -2}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
}

TEST(MeshTest, TrianglesSetTheBounds) {
    Mesh mesh;
    MakeQuad(mesh);
    EXPECT_EQ(mesh.VertexCount(), 4);
    EXPECT_EQ(mesh.GetBounds().center, Vector3::Zero());
    // Extents are half sizes, so the 2 x 4 quad gives 1 and 2.
    EXPECT_EQ(mesh.GetBounds().extents, Vector3(1, 0, 2));
    // New vertices keep the old bounds until they are recalculated.
    mesh.SetVertices({{-1, 0, -2}, {-1, 1, 2}, {1, 0, 2}, {3, 0, -2}});
    EXPECT_EQ(mesh.GetBounds().extents, Vector3(1, 0, 2));
    mesh.RecalculateBounds();
    // Only the recalculation takes in the vertices moved to y 1 and x 3.
    EXPECT_EQ(mesh.GetBounds().Min(), Vector3(-1, 0, -2));
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(3, 1, 2));
}

TEST(MeshTest, DataThatWouldBreakTheTrianglesIsRefused) {
    testing_support::LogCapture log;
    Mesh mesh;
    MakeQuad(mesh);
    // Four vertices allow indices 0 to 3, so 4 is one past the end. The next two calls fail on a
    // negative index and on a count that is not a multiple of three.
    EXPECT_FALSE(mesh.SetTriangles({0, 1, 4}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1, -1}));
    EXPECT_FALSE(mesh.SetTriangles({0, 1}));
    // Two vertices would leave the quad's indices 2 and 3 pointing at nothing, so the old four
    // stay.
    EXPECT_FALSE(mesh.SetVertices({{0, 0, 0}, {1, 0, 0}}));
    EXPECT_EQ(mesh.Triangles().size(), 6u);
    EXPECT_EQ(mesh.VertexCount(), 4);
    // The four refused calls log one error apiece.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 4);
}

TEST(MeshTest, ACopyIsItsOwnMesh) {
    Mesh shared;
    MakeQuad(shared);
    shared.SetName("shadow");
    Mesh copy(shared);
    copy.MarkDynamic();
    copy.SetVertices({{0, 0, 0}, {0, 0, 1}, {1, 0, 1}, {1, 0, 0}});
    EXPECT_TRUE(copy.IsDynamic());
    EXPECT_FALSE(shared.IsDynamic());
    EXPECT_EQ(shared.Vertices().front(), Vector3(-1, 0, -2));
    EXPECT_EQ(copy.Name(), "shadow");
    EXPECT_NE(copy.GetInstanceID(), shared.GetInstanceID());
}

// Owed vertices are worked out once, by whatever reads the vertices first, and never once replaced.
TEST(MeshTest, OwedVerticesAreWorkedOutByTheirFirstReader) {
    const std::vector<Vector3> owed = {{0, 1, 0}, {0, 1, 1}, {1, 1, 1}, {1, 1, 0}};
    // A case names something done to a mesh that owes vertices, and worked says whether the owed
    // function should run as a result.
    struct Case {
        const char* name;
        std::function<void(Mesh&)> after;
        bool worked;
    };
    const std::vector<Case> cases = {
        {"the vertices read", [](Mesh& mesh) { (void)mesh.Vertices(); }, true},
        {"the count read", [](Mesh& mesh) { (void)mesh.VertexCount(); }, true},
        {"the revision read", [](Mesh& mesh) { (void)mesh.GetRevision(); }, true},
        {"the bounds recalculated", [](Mesh& mesh) { mesh.RecalculateBounds(); }, true},
        {"copied", [](Mesh& mesh) { (void)Mesh(mesh); }, true},
        {"vertices set first",
         [](Mesh& mesh) {
             mesh.SetVertices({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {5, 5, 5}});
         },
         false},
        {"cleared", [](Mesh& mesh) { mesh.Clear(); }, false},
        {"owed nothing instead", [](Mesh& mesh) { mesh.OweVertices(nullptr); }, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.name);
        Mesh mesh;
        MakeQuad(mesh);
        // Taken before the debt is set up, because reading the revision later would itself make
        // the owed vertices be worked out.
        const std::uint64_t before = mesh.GetRevision();
        int runs = 0;
        // The function fills in the same mesh through SetVertices, and that inner call must not
        // start it again; the counter would show a second run.
        mesh.OweVertices([&] {
            ++runs;
            mesh.SetVertices(owed);
        });
        each.after(mesh);
        (void)mesh.Vertices();
        // The vertices have been read once more after the case's own step, so a function that
        // stayed pending or ran twice would show up here.
        EXPECT_EQ(runs, each.worked ? 1 : 0);
        if (each.worked) {
            EXPECT_EQ(mesh.Vertices(), owed);
            // Working out owed vertices counts as a change, so whoever compares revisions notices
            // the new data.
            EXPECT_GT(mesh.GetRevision(), before);
        }
    }
}

TEST(MeshTest, LoadsFromData) {
    Mesh mesh;
    auto data = engine::ParseJson(R"({"vertices": [[0, 0, 0], [0, 0, 1], [1, 0, 0]], "normals": [[0, 1, 0],
        [0, 1, 0], [0, 1, 0]], "uv": [[0, 0], [0, 1], [1, 0]], "colors": [[1, 0, 0, 1], [0, 1, 0], [0, 0, 1, 0.5]],
        "triangles": [0, 1, 2], "dynamic": true})");
    ASSERT_TRUE(mesh.Deserialize(*data));
    EXPECT_EQ(mesh.VertexCount(), 3);
    EXPECT_EQ(mesh.Normals().size(), 3u);
    EXPECT_EQ(mesh.Uv()[2].x, 1.0f);
    ASSERT_EQ(mesh.Colors().size(), 3u);
    EXPECT_EQ(mesh.Colors()[1].a, 1.0f) << "an RGB colour is opaque";
    EXPECT_EQ(mesh.Colors()[2].a, 0.5f);
    EXPECT_TRUE(mesh.IsDynamic());
    // Loading triangles measures the bounds as well; no separate recalculation is needed.
    EXPECT_EQ(mesh.GetBounds().Max(), Vector3(1, 0, 1));

    testing_support::LogCapture log;
    Mesh broken;
    EXPECT_FALSE(broken.Deserialize(*engine::ParseJson(R"({"vertices": [[0, 0]], "triangles": [0, 0, 0]})")));
    EXPECT_FALSE(broken.Deserialize(*engine::ParseJson(R"({"vertices": [[0, 0, 0]], "triangles": [0, 0, 1]})")));
    // The first load fails on a vertex with two numbers. The second keeps its one vertex but is
    // refused for index 1, since only index 0 exists, and so no triangles are left.
    EXPECT_EQ(broken.VertexCount(), 1);
    EXPECT_TRUE(broken.Triangles().empty());
}

} // namespace
