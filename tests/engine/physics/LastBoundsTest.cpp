#include "engine/physics/TriangleMeshShape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace physics_test {
namespace {

bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, sizeof a.m_floats) == 0;
}

// Places each asked for twice or more in a row, as Bullet asks, among others: turned, moved by a last bit, and with a
// zero of the other sign.
std::vector<btTransform> Places() {
    std::mt19937 random(23);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    std::vector<btTransform> places;
    for (int i = 0; i < 60; ++i) {
        const btTransform place(btQuaternion(3.0f * unit(random), unit(random), unit(random)),
                                btVector3(200.0f * unit(random), 5.0f * unit(random), 200.0f * unit(random)));
        places.insert(places.end(), {place, place});
        btTransform nudged = place;
        nudged.getOrigin().setY(std::nextafter(place.getOrigin().y(), 1e9f));
        places.insert(places.end(), {nudged, place});
    }
    btTransform unturned = btTransform::getIdentity();
    btTransform negativeZero = unturned;
    negativeZero.getBasis()[0][1] = -0.0f;
    places.insert(places.end(), {unturned, negativeZero, negativeZero, unturned});
    return places;
}

// Every box the shape gives is the one Bullet's own getAabb of it works out then, to the bit.
template <typename Shape, typename Bullets>
void ExpectBulletsBoxes(const Shape& shape, Bullets bullets, const char* when) {
    for (const btTransform& place : Places()) {
        btVector3 min;
        btVector3 max;
        shape.getAabb(place, min, max);
        btVector3 expectedMin;
        btVector3 expectedMax;
        bullets(place, expectedMin, expectedMax);
        ASSERT_TRUE(SameBits(min, expectedMin) && SameBits(max, expectedMax)) << when;
    }
}

// A static mesh gives Bullet's boxes, also with a new margin and scaling.
TEST(LastBoundsTest, AMeshGivesBulletsBoxes) {
    std::vector<float> coords{0, 0, 0, 4, 0.5f, 0, 0, -0.2f, 3, 4, 1, 3};
    std::vector<int> indices{0, 1, 2, 1, 3, 2};
    engine::bullet::TriangleMeshShape mesh(coords, indices);
    const auto bullets = [&](const btTransform& place, btVector3& min, btVector3& max) {
        mesh.btBvhTriangleMeshShape::getAabb(place, min, max);
    };
    ExpectBulletsBoxes(mesh, bullets, "as made");
    mesh.setMargin(0.2f);
    ExpectBulletsBoxes(mesh, bullets, "with a margin");
    mesh.setLocalScaling(btVector3(2, 1, 0.5f));
    ExpectBulletsBoxes(mesh, bullets, "scaled");
}

} // namespace
} // namespace physics_test
