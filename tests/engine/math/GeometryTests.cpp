/*
 * Pins down the edge rules of the flat and solid shapes: which borders count as inside, what
 * touching means, and what a ray reports when it misses. Rect is half-open, while Bounds includes
 * its faces. The Bounds test changes one box step by step, so each check depends on the calls
 * before it.
 */
#include "MathAssertions.h"

#include "engine/math/Bounds.h"
#include "engine/math/Plane.h"
#include "engine/math/Ray.h"
#include "engine/math/Rect.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using engine::Bounds;
using engine::Plane;
using engine::Ray;
using engine::Rect;
using engine::Vector2;
using engine::Vector3;

TEST(Rect, ContainsIncludesMinEdgesOnly) {
    Rect rect(1, 2, 4, 2);
    EXPECT_EQ(rect.Center(), Vector2(3, 3));
    EXPECT_EQ(rect.Min(), Vector2(1, 2));
    EXPECT_EQ(rect.Max(), Vector2(5, 4));
    const std::vector<std::pair<Vector2, bool>> cases = {
        {{1, 2}, true}, {{3, 3}, true}, {{5, 3}, false}, {{3, 4}, false}, {{0.9f, 3}, false}};
    for (auto [point, inside] : cases) {
        EXPECT_EQ(rect.Contains(point), inside) << point.x << " " << point.y;
    }
    // A negative size extends back from the corner: this one covers x 1 to 5 and y 2 to 4.
    EXPECT_TRUE(Rect(5, 4, -4, -2).Contains(Vector2(3, 3)));
}

TEST(Rect, OverlapsNeedsSharedArea) {
    Rect rect(0, 0, 2, 2);
    EXPECT_TRUE(rect.Overlaps(Rect(1, 1, 2, 2)));
    EXPECT_TRUE(rect.Overlaps(Rect(0.5f, 0.5f, 0.5f, 0.5f)));
    // Sharing only the edge x = 2 is not an overlap.
    EXPECT_FALSE(rect.Overlaps(Rect(2, 0, 2, 2)));
    EXPECT_FALSE(rect.Overlaps(Rect(0, -3, 2, 2)));
}

TEST(Bounds, EncapsulateExpandContainsAndIntersects) {
    Bounds box(Vector3::Zero(), Vector3(2, 2, 2));
    EXPECT_EQ(box.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(box.Size(), Vector3(2, 2, 2));
    box.Encapsulate(Vector3(3, 0, 0));
    EXPECT_EQ(box.Min(), Vector3(-1, -1, -1));
    EXPECT_EQ(box.Max(), Vector3(3, 1, 1));
    EXPECT_EQ(box.center, Vector3(1, 0, 0));
    // Expand adds to the full size, half on each side: x goes from -1..3 to -2..4.
    box.Expand(2.0f);
    EXPECT_EQ(box.Size(), Vector3(6, 4, 4));
    EXPECT_TRUE(box.Contains(Vector3(4, 2, 2)));
    EXPECT_FALSE(box.Contains(Vector3(4.1f, 0, 0)));
    // The other box spans x 4 to 6 and so only touches the face at x = 4, which counts here,
    // unlike in Rect.
    EXPECT_TRUE(box.Intersects(Bounds(Vector3(5, 0, 0), Vector3(2, 2, 2))));
    EXPECT_FALSE(box.Intersects(Bounds(Vector3(5.5f, 0, 0), Vector3(2, 2, 2))));
    Bounds other(Vector3(0, 10, 0), Vector3::One());
    box.Encapsulate(other);
    EXPECT_EQ(box.Max().y, 10.5f);
}

TEST(Plane, RaycastHitsInFrontOnly) {
    // The normal is given with length 3 and must come out as a unit vector, or the distances below
    // would be scaled.
    Plane ground(Vector3::Up() * 3.0f, Vector3(0, 1, 0));
    EXPECT_EQ(ground.normal, Vector3::Up());
    EXPECT_EQ(ground.GetDistanceToPoint(Vector3(5, 4, 1)), 3.0f);
    EXPECT_TRUE(ground.GetSide(Vector3(0, 2, 0)));
    EXPECT_FALSE(ground.GetSide(Vector3(0, 0, 0)));
    const std::vector<std::tuple<Ray, bool, float>> cases = {
        {Ray(Vector3(0, 5, 0), Vector3::Down() * 7.0f), true, 4.0f},
        {Ray(Vector3(0, 5, 0), Vector3(1, -1, 0)), true, 5.656854f},
        {Ray(Vector3(0, 5, 0), Vector3::Up()), false, -4.0f},
        {Ray(Vector3(0, 5, 0), Vector3::Right()), false, 0.0f},
    };
    for (auto [ray, hit, distance] : cases) {
        // Starting at -1 shows that a parallel ray really writes 0, and that a plane behind the
        // ray gives a negative distance with a false result.
        float enter = -1.0f;
        EXPECT_EQ(ground.Raycast(ray, enter), hit);
        EXPECT_NEAR(enter, distance, 1e-4f);
        if (hit) {
            EXPECT_NEAR(ray.GetPoint(enter).y, 1.0f, 1e-4f);
        }
    }
}

TEST(Plane, ThroughThreePoints) {
    // The winding sets the normal: (b - a) x (c - a) is (0, 0, 1) x (1, 0, 0), which is up.
    Plane plane(Vector3(0, 2, 0), Vector3(0, 2, 1), Vector3(1, 2, 0));
    EXPECT_TRUE(Near(plane.normal, Vector3::Up()));
    EXPECT_NEAR(plane.distance, -2.0f, 1e-6f);
    EXPECT_TRUE(Near(plane.ClosestPointOnPlane(Vector3(4, 9, 4)), Vector3(4, 2, 4)));
}
