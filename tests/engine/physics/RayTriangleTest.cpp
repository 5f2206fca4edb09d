/*
 * Holds the engine's RayTriangle to Bullet's own ray and triangle test: same hit or miss, and the
 * same fraction and normal to the bit. Bullets and Ours wrap the two tests so that each returns an
 * optional hit, and ExpectBullets compares them. One test runs a table of edge cases that also
 * state their outcome by hand, the other 40000 random segments from a fixed seed.
 */
#include "engine/physics/RayTriangle.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <random>
#include <vector>

namespace physics_test {
namespace {

using engine::bullet::RayTriangle;
using Triangle = std::array<btVector3, 3>;

// Bullet's own test with the flags the engine's rays use, keeping what it reports.
class BulletTriangleTest : public btTriangleRaycastCallback {
public:
    // The base constructor sets m_hitFraction to 1, so the limit is assigned after it has run.
    // Bullet reports a crossing whose fraction is below that limit, and the backface flag drops
    // triangles met from behind.
    BulletTriangleTest(const btVector3& from, const btVector3& to, btScalar before)
        : btTriangleRaycastCallback(from, to, kF_FilterBackfaces | kF_UseGjkConvexCastRaytest) {
        m_hitFraction = before;
    }

    // Bullet stores the returned value as its new m_hitFraction. If this is not called, hit stays
    // empty, which stands for a miss.
    btScalar reportHit(const btVector3& normal, btScalar fraction, int, int) override {
        hit = RayTriangle::Hit{fraction, normal};
        return fraction;
    }

    std::optional<RayTriangle::Hit> hit;
};

// The triangle is taken by value because processTriangle wants a pointer to non-const corners.
std::optional<RayTriangle::Hit> Bullets(const btVector3& from, const btVector3& to, Triangle triangle,
                                        btScalar before) {
    BulletTriangleTest test(from, to, before);
    test.processTriangle(triangle.data(), 0, 0);
    return test.hit;
}

std::optional<RayTriangle::Hit> Ours(const btVector3& from, const btVector3& to, const Triangle& triangle,
                                     btScalar before) {
    RayTriangle::Hit hit;
    if (!RayTriangle(triangle).Cast(from, to, before, hit)) {
        return std::nullopt;
    }
    return hit;
}

// Stricter than ==, which takes 0.0 and -0.0 as equal.
bool SameBits(btScalar a, btScalar b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// Whether both tests answer alike, to the bit; counts the hits.
void ExpectBullets(const btVector3& from, const btVector3& to, const Triangle& triangle, btScalar before, int& hits,
                   const char* what) {
    const std::optional<RayTriangle::Hit> expected = Bullets(from, to, triangle, before);
    const std::optional<RayTriangle::Hit> actual = Ours(from, to, triangle, before);
    // Once this holds, either both have a hit or neither has, so checking expected alone is enough
    // before both are read.
    ASSERT_EQ(actual.has_value(), expected.has_value()) << what;
    if (!expected) {
        return;
    }
    ++hits;
    EXPECT_TRUE(SameBits(actual->fraction, expected->fraction)) << what;
    for (int axis = 0; axis < 3; ++axis) {
        EXPECT_TRUE(SameBits(actual->normal[axis], expected->normal[axis])) << what << ", axis " << axis;
    }
}

// A triangle facing up, its corners anticlockwise seen from above.
const Triangle Flat = {btVector3(0, 0, 0), btVector3(0, 0, 1), btVector3(1, 0, 0)};

TEST(RayTriangleTest, AnswersAsBulletsTestOnTheEdgesCornersAndBackOfATriangle) {
    struct Case {
        const char* what;
        btVector3 from;
        btVector3 to;
        Triangle triangle;
        btScalar before;
        bool hits;
    };
    // Flat lies at y = 0 with normal (0, 0, 1) x (1, 0, 0) = (0, 1, 0). From y = 1 down to y = -1
    // the crossing is at fraction 0.5, the value the "hit before" cases are built around.
    const btVector3 down(0, -2, 0);
    const btVector3 middle(0.25f, 1, 0.25f);
    // Bullet's tolerance reaches a ten-thousandth of the triangle's size past an edge, as its doubled area measures.
    const btScalar past = 1e-4f;
    // The normal is (-2, 0.3, 0) and the segment runs along (0.4, 2, 0). Their dot product is
    // -0.2, so the front is met, at a very flat angle.
    const Triangle steep = {btVector3(0, -1, 0), btVector3(0, -1, 1), btVector3(0.3f, 1, 0)};
    const btVector3 steepCentre = (steep[0] + steep[1] + steep[2]) / 3;
    const btVector3 graze(0.2f, 1, 0);
    // The limit is exclusive: a hit before at 0.5 hides the crossing at 0.5, while the next float
    // above 0.5 lets it through. A segment that starts or ends on the plane does not cross it.
    // Flat's doubled area is 1, so along its unit edges the tolerance is 1e-4 itself: half of that
    // past an edge hits and three times that misses.
    const std::vector<Case> cases = {
        {"down through the middle", middle, middle + down, Flat, 1, true},
        {"up through the middle, from behind", middle + down, middle, Flat, 1, false},
        {"nearer than the hit before", middle, middle + down, Flat, 0.6f, true},
        {"as near as the hit before", middle, middle + down, Flat, 0.5f, false},
        {"just nearer than the hit before", middle, middle + down, Flat, std::nextafter(0.5f, 1.0f), true},
        {"down a corner", btVector3(0, 1, 0), btVector3(0, -1, 0), Flat, 1, true},
        {"down the far corner", btVector3(1, 1, 0), btVector3(1, -1, 0), Flat, 1, true},
        {"down the middle of the long edge", btVector3(0.5f, 1, 0.5f), btVector3(0.5f, -1, 0.5f), Flat, 1, true},
        {"down an edge", btVector3(0, 1, 0.3f), btVector3(0, -1, 0.3f), Flat, 1, true},
        {"just outside an edge", btVector3(-past * 0.5f, 1, 0.3f), btVector3(-past * 0.5f, -1, 0.3f), Flat, 1, true},
        {"outside an edge", btVector3(-past * 3, 1, 0.3f), btVector3(-past * 3, -1, 0.3f), Flat, 1, false},
        {"just past a corner", btVector3(-past * 0.2f, 1, -past * 0.2f), btVector3(-past * 0.2f, -1, -past * 0.2f),
         Flat, 1, true},
        {"slanted across the long edge", btVector3(0.8f, 1, 0.8f), btVector3(0.2f, -1, 0.2f), Flat, 1, true},
        {"ending on the plane", middle, btVector3(0.25f, 0, 0.25f), Flat, 1, false},
        {"starting on the plane", btVector3(0.25f, 0, 0.25f), middle + down, Flat, 1, false},
        {"in the plane", btVector3(-1, 0, 0.25f), btVector3(2, 0, 0.25f), Flat, 1, false},
        {"above the plane, not reaching it", middle, btVector3(0.25f, 0.5f, 0.25f), Flat, 1, false},
        {"beside the triangle", btVector3(2, 1, 2), btVector3(2, -1, 2), Flat, 1, false},
        {"a triangle of one point", middle, middle + down,
         Triangle{btVector3(0.25f, 0, 0.25f), btVector3(0.25f, 0, 0.25f), btVector3(0.25f, 0, 0.25f)}, 1, false},
        {"a triangle on a line", middle, middle + down,
         Triangle{btVector3(0, 0, 0), btVector3(0.25f, 0, 0.25f), btVector3(1, 0, 1)}, 1, false},
        {"a long thin triangle far out", btVector3(400.5f, 101, -300.005f), btVector3(400.5f, 99, -300.005f),
         Triangle{btVector3(380, 100, -300.02f), btVector3(380, 100, -300), btVector3(420, 100, -300)}, 1, true},
        {"a steep triangle, grazed", steepCentre - graze, steepCentre + graze, steep, 1, true},
    };
    int hits = 0;
    for (const Case& c : cases) {
        ExpectBullets(c.from, c.to, c.triangle, c.before, hits, c.what);
        // Checks the engine against the outcome written in the table, which agreement with Bullet
        // would not show to be right.
        EXPECT_EQ(Ours(c.from, c.to, c.triangle, c.before).has_value(), c.hits) << c.what;
    }
}

// Segments at random triangles, near the world's origin and a track's length out, aimed at points in and just
// around each triangle, from either side, ending short of the
// triangle or beyond it, against a hit before at any fraction.
TEST(RayTriangleTest, AnswersAsBulletsTestForRandomSegmentsAndTriangles) {
    std::mt19937 random(37);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::uniform_real_distribution<float> share(0.0f, 1.0f);
    int hits = 0;
    int edgeHits = 0;
    for (int i = 0; i < 40000; ++i) {
        const float scale = i % 3 == 0 ? 30.0f : 1.5f;
        const btVector3 place = i % 2 == 0 ? btVector3(0, 0, 0) : btVector3(350, 20, -480);
        const auto corner = [&] { return place + btVector3(unit(random), unit(random), unit(random)) * scale; };
        const Triangle triangle = {corner(), corner(), corner()};
        // Barycentric weights inside the triangle or a little past it; every fourth just past one edge, by up to
        // twice Bullet's tolerance.
        float a = share(random) * 1.1f - 0.05f;
        float b = share(random) * 1.1f - 0.05f;
        // Folds weights beyond the long edge back inside: 0.9 and 0.8 become 0.1 and 0.2.
        if (a + b > 1) {
            a = 1 - a;
            b = 1 - b;
        }
        if (i % 4 == 0) {
            // As a weight, Bullet's tolerance is 1e-4, so values down to -2e-4 fall on both sides
            // of it. Here i is even, so these triangles lie around the origin.
            a = -2e-4f * share(random);
            b = share(random) * (1 - a);
        }
        const btVector3 aim = triangle[0] + (triangle[1] - triangle[0]) * a + (triangle[2] - triangle[0]) * b;
        const btVector3 direction = btVector3(unit(random), unit(random) - 0.5f, unit(random)).normalized();
        const btScalar length = scale * (0.5f + 2 * share(random));
        // Puts the aim point on the segment: with length 2 and a share of 0.25, from lies 0.5
        // before it and to 1.5 beyond it. Misses come from back faces, weights past the tolerance
        // and a nearer hit before.
        const btVector3 from = aim - direction * (length * share(random));
        const btVector3 to = from + direction * length;
        const btScalar before = i % 5 == 0 ? share(random) : btScalar(1);
        const int hitsBefore = hits;
        ExpectBullets(from, to, triangle, before, hits, "a random segment");
        // Stops at the first mismatch and names its index, instead of reporting thousands of them.
        if (HasFailure()) {
            FAIL() << "segment " << i;
        }
        edgeHits += hits > hitsBefore && (a < 0 || b < 0 || a + b > 1) ? 1 : 0;
    }
    EXPECT_GT(hits, 8000) << "the segments met their triangles";
    EXPECT_GT(edgeHits, 50) << "some hits were past an edge, within Bullet's tolerance";
}

} // namespace
} // namespace physics_test
