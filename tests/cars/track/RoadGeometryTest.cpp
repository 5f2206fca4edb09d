/*
 * Checks the mesh that RoadGeometry builds along a centre line, and the sampling that turns a
 * route into such a line. Build gives each sample a left and a right vertex, at 2k and 2k + 1,
 * with normals and texture coordinates in the same order, and joins neighbouring samples with two
 * triangles. Exact numbers are compared on short straight roads. On circles, a ray test written
 * here finds out whether the surface has gaps or faces the wrong way.
 */
#include "cars/track/RoadGeometry.h"

#include "cars/routes/RouteFixture.h"
#include "engine/math/MathAssertions.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::Vector3;
using Module::Cars::RoadGeometry;

namespace {

constexpr float Width = 8.0f;

// Runs from +x toward +z and does not repeat the first point at the end, as a closed road joins
// the two itself. Four points of radius 1 are (1, 0, 0), (0, 0, 1), (-1, 0, 0) and (0, 0, -1),
// apart from rounding.
std::vector<Vector3> Circle(int count, float radius) {
    std::vector<Vector3> points;
    for (int k = 0; k < count; ++k) {
        const float angle = 2.0f * engine::math::PI * static_cast<float>(k) / static_cast<float>(count);
        points.emplace_back(radius * std::cos(angle), 0.0f, radius * std::sin(angle));
    }
    return points;
}

// A ray straight down from above: does it meet the front of a triangle?
bool DownwardRayHits(const RoadGeometry& road, const Vector3& origin) {
    const Vector3 down = Vector3::Down();
    for (std::size_t i = 0; i + 2 < road.triangles.size(); i += 3) {
        const Vector3 a = road.vertices[road.triangles[i]];
        const Vector3 b = road.vertices[road.triangles[i + 1]];
        const Vector3 c = road.vertices[road.triangles[i + 2]];
        const Vector3 normal = Vector3::Cross(b - a, c - a);
        const float facing = Vector3::Dot(normal, down);
        // A triangle that faces up has a normal against the ray, so the product is negative.
        // Skipping the rest leaves out back faces, and edge-on triangles that would divide by zero
        // below.
        if (facing >= 0.0f) {
            continue;
        }
        // Distance to the triangle's plane: from 10 m above flat ground with normal (0, 2, 0) it
        // is -20 / -2 = 10. The sign is not tested, so the origin has to lie above the road.
        const Vector3 hit = origin + down * (Vector3::Dot(a - origin, normal) / facing);
        // The point has to be on the inner side of all three edges. Zero counts as inside, so a
        // hit on an edge shared by two triangles is not lost.
        const bool inside = Vector3::Dot(Vector3::Cross(b - a, hit - a), normal) >= 0.0f &&
                            Vector3::Dot(Vector3::Cross(c - b, hit - b), normal) >= 0.0f &&
                            Vector3::Dot(Vector3::Cross(a - c, hit - c), normal) >= 0.0f;
        if (inside) {
            return true;
        }
    }
    return false;
}

void ExpectEdgesWidthApart(const RoadGeometry& road, float width) {
    for (std::size_t k = 0; k + 1 < road.vertices.size(); k += 2) {
        EXPECT_NEAR(Vector3::Distance(road.vertices[k], road.vertices[k + 1]), width, 1e-4f) << "sample " << k / 2;
    }
}

TEST(RoadGeometryTest, AnOpenRoadHasTwoEdgeVerticesPerSampleAndTwoTrianglesPerStep) {
    const std::vector<Vector3> centre{{0, 0, 0}, {0, 0, 10}, {0, 0, 20}};
    const RoadGeometry road = RoadGeometry::Build(centre, Width, false);

    ASSERT_EQ(road.vertices.size(), 6u);
    EXPECT_EQ(road.normals.size(), 6u);
    // Three samples make two steps, each of two triangles with three indices.
    EXPECT_EQ(road.triangles.size(), 12u);
    EXPECT_TRUE(Near(road.vertices[0], Vector3(-4, 0, 0)));
    EXPECT_TRUE(Near(road.vertices[1], Vector3(4, 0, 0)));
    EXPECT_TRUE(Near(road.vertices[5], Vector3(4, 0, 20)));
    ExpectEdgesWidthApart(road, Width);
}

TEST(RoadGeometryTest, AClosedRoadJoinsItsLastSampleToTheFirst) {
    const auto centre = Circle(36, 50.0f);
    const RoadGeometry road = RoadGeometry::Build(centre, Width, true);

    ASSERT_EQ(road.vertices.size(), 72u);
    // As many steps as samples, one more than an open road would have.
    ASSERT_EQ(road.triangles.size(), 36u * 6u);
    for (int index : road.triangles) {
        EXPECT_LT(index, 72);
    }
    // The seam: the last step ends on the first pair of vertices.
    const std::vector<int> seam(road.triangles.end() - 6, road.triangles.end());
    // Sample 35 owns vertices 70 and 71, and the step goes on to 0 and 1 instead of 72 and 73.
    EXPECT_EQ(seam, (std::vector<int>{70, 0, 71, 71, 0, 1}));
    ExpectEdgesWidthApart(road, Width);
    // Driven this way round (from +x toward +z) the left edge is the inside of the circle.
    EXPECT_NEAR(road.vertices[0].Magnitude(), 46.0f, 0.05f);
    EXPECT_NEAR(road.vertices[1].Magnitude(), 54.0f, 0.05f);
    // Halfway between the last sample and the first, where an unjoined road would have a hole.
    EXPECT_TRUE(DownwardRayHits(road, centre[35] * 0.5f + centre[0] * 0.5f + Vector3(0, 10, 0)));
}

TEST(RoadGeometryTest, EveryTriangleFacesUpSoADownwardRayHitsTheRoadAndNothingBesideIt) {
    const auto centre = Circle(24, 40.0f);
    const RoadGeometry road = RoadGeometry::Build(centre, Width, true);

    for (std::size_t i = 0; i < road.triangles.size(); i += 3) {
        const Vector3 a = road.vertices[road.triangles[i]];
        const Vector3 b = road.vertices[road.triangles[i + 1]];
        const Vector3 c = road.vertices[road.triangles[i + 2]];
        EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.0f) << "triangle " << i / 3;
    }
    for (const Vector3& normal : road.normals) {
        EXPECT_TRUE(Near(normal, Vector3::Up()));
    }
    const Vector3 above{0, 10, 0};
    EXPECT_TRUE(DownwardRayHits(road, centre[5] + above));
    // The road reaches from 36 m to 44 m from the middle: 1.09 * 40 = 43.6 is still on it, 1.2 *
    // 40 = 48 is outside.
    EXPECT_TRUE(DownwardRayHits(road, centre[5] * 1.09f + above));
    EXPECT_FALSE(DownwardRayHits(road, centre[5] * 1.2f + above));
    EXPECT_FALSE(DownwardRayHits(road, above));
}

TEST(RoadGeometryTest, ASlopeTiltsTheNormalsButKeepsTheRoadLevelAcross) {
    const std::vector<Vector3> centre{{0, 0, 0}, {0, 5, 10}, {0, 10, 20}};
    const RoadGeometry road = RoadGeometry::Build(centre, Width, false);

    EXPECT_FLOAT_EQ(road.vertices[2].y, road.vertices[3].y);
    // The line climbs along (0, 1, 2), and (0, 2, -1) is at right angles to it: 2 - 2 = 0.
    EXPECT_TRUE(Near(road.normals[2], Vector3(0, 2, -1).Normalized()));
    ExpectEdgesWidthApart(road, Width);
}

TEST(RoadGeometryTest, DegenerateLinesGiveAnEmptyOrStillFiniteRoad) {
    EXPECT_TRUE(RoadGeometry::Build(std::vector<Vector3>{{1, 0, 1}}, Width, false).vertices.empty());
    EXPECT_TRUE(RoadGeometry::Build(std::vector<Vector3>{{0, 0, 0}, {0, 0, 5}}, 0.0f, false).vertices.empty());

    // The middle sample has both neighbours at its own position, so they give it no direction; the
    // road still has to be finite and of full width there.
    const std::vector<Vector3> repeated{{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 10}, {0, 0, 20}};
    const RoadGeometry road = RoadGeometry::Build(repeated, Width, false);
    for (const Vector3& vertex : road.vertices) {
        EXPECT_TRUE(std::isfinite(vertex.x) && std::isfinite(vertex.y) && std::isfinite(vertex.z));
    }
    ExpectEdgesWidthApart(road, Width);
}

class RoadSampleTest : public cars_testing::RouteFixture {};

TEST_F(RoadSampleTest, SamplesSpreadEvenlyOverTheWholeTable) {
    auto& closed = Square(false);
    const auto loop = RoadGeometry::Sample(closed, 3.0f);
    ASSERT_EQ(loop.size(), 14u); // 40 m in 14 steps of about 2.86 m; the start is not repeated
    EXPECT_TRUE(Near(loop.front(), Vector3(0, 0, 0)));
    // Seven of fourteen steps is half of the 40 m.
    EXPECT_TRUE(Near(loop[7], closed.GetRoutePosition(20)));

    auto& open = Stage(false);
    const auto stage = RoadGeometry::Sample(open, 2.0f);
    // 40 m in steps of 2 m is 20 steps, and an open route keeps both its ends.
    ASSERT_EQ(stage.size(), 21u);
    EXPECT_TRUE(Near(stage.back(), Vector3(20, 0, 20)));

    testing_support::LogCapture log;
    auto& unbuilt = MakeRoute<Module::Cars::WaypointJokerRoute>({{0, 0, 0}});
    unbuilt.Initialize();
    EXPECT_TRUE(RoadGeometry::Sample(unbuilt, 2.0f).empty());
}

} // namespace

namespace {

TEST(RoadGeometryTest, TextureRunsAcrossTheRoadAndAlongItInRoadWidths) {
    const std::vector<Vector3> centre = {{0, 0, 0}, {0, 0, 4}, {0, 0, 12}};
    const RoadGeometry road = RoadGeometry::Build(centre, Width, false);
    ASSERT_EQ(road.uv.size(), road.vertices.size());
    // Distance divided by the 8 m width: 4 / 8 = 0.5 and 12 / 8 = 1.5.
    const float along[] = {0.0f, 0.5f, 1.5f};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(road.uv[2 * k], engine::Vector2(0.0f, along[k]));
        EXPECT_EQ(road.uv[2 * k + 1], engine::Vector2(1.0f, along[k]));
    }
}

} // namespace
