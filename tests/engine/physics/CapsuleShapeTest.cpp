/*
 * Holds the engine's capsule shapes to Bullet's own, bit for bit. Capsules builds matching pairs
 * from one radius and height, and the test gives both halves of a pair the same scaling and the
 * same places, then compares what they answer. Comparing bytes instead of values within a
 * tolerance makes even a difference in the last rounding fail.
 */
#include "engine/physics/CapsuleShape.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <random>
#include <utility>
#include <vector>

namespace physics_test {
namespace {

using engine::bullet::CapsuleShape;

// Compares the whole m_floats array, so the fourth component, which is no coordinate, must match
// too. Unlike ==, this tells 0 from -0.
bool SameBits(const btVector3& a, const btVector3& b) {
    return std::memcmp(a.m_floats, b.m_floats, sizeof a.m_floats) == 0;
}

using Pair = std::pair<std::unique_ptr<btCollisionShape>, std::unique_ptr<btCollisionShape>>;

// The capsule and Bullet's own of the same size, along each axis.
std::vector<Pair> Capsules(btScalar radius, btScalar height) {
    // The engine's shape goes first in each pair and Bullet's second; the test unpacks them in
    // that order.
    std::vector<Pair> pairs;
    pairs.emplace_back(std::make_unique<CapsuleShape<btCapsuleShapeX>>(radius, height),
                       std::make_unique<btCapsuleShapeX>(radius, height));
    pairs.emplace_back(std::make_unique<CapsuleShape<btCapsuleShape>>(radius, height),
                       std::make_unique<btCapsuleShape>(radius, height));
    pairs.emplace_back(std::make_unique<CapsuleShape<btCapsuleShapeZ>>(radius, height),
                       std::make_unique<btCapsuleShapeZ>(radius, height));
    return pairs;
}

// Its box, in places turned and moved every way, its bounding sphere and the reach of its turning are Bullet's, to
// the bit, along each axis, for capsules of several sizes, also scaled.
TEST(CapsuleShapeTest, TheBoxIsBulletsBox) {
    // The fixed seed gives the same places on every run, so a failure can be repeated.
    std::mt19937 random(29);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // A height of 0 leaves just the two caps, which makes a sphere.
    for (const auto& [radius, height] : {std::pair(0.45f, 2.6f), std::pair(0.3f, 0.0f), std::pair(1.7f, 11.3f)}) {
        for (auto& [ours, bullets] : Capsules(radius, height)) {
            for (const btVector3& scaling : {btVector3(1, 1, 1), btVector3(1.5f, 0.7f, 2.2f)}) {
                ours->setLocalScaling(scaling);
                bullets->setLocalScaling(scaling);
                for (int i = 0; i < 200; ++i) {
                    // The angles reach slightly past pi, half of pi and pi, so together they cover
                    // every direction.
                    btTransform place(btQuaternion(3.2f * unit(random), 1.6f * unit(random), 3.2f * unit(random)),
                                      btVector3(500.0f * unit(random), 20.0f * unit(random), 500.0f * unit(random)));
                    // Every tenth place is unturned and at the origin, where exact zeros and ones
                    // enter the sums.
                    if (i % 10 == 0) {
                        place.setIdentity();
                    }
                    btVector3 min, max, expectedMin, expectedMax;
                    ours->getAabb(place, min, max);
                    bullets->getAabb(place, expectedMin, expectedMax);
                    // Stops at the first mismatch, so the message names the place that failed.
                    ASSERT_TRUE(SameBits(min, expectedMin) && SameBits(max, expectedMax))
                        << "radius " << radius << ", height " << height << ", place " << i;
                }
                btVector3 centre, expectedCentre;
                btScalar reach = 0;
                btScalar expectedReach = 0;
                ours->getBoundingSphere(centre, reach);
                bullets->getBoundingSphere(expectedCentre, expectedReach);
                EXPECT_TRUE(SameBits(centre, expectedCentre) && std::memcmp(&reach, &expectedReach, sizeof reach) == 0);
                const btScalar disc = ours->getAngularMotionDisc();
                const btScalar expectedDisc = bullets->getAngularMotionDisc();
                EXPECT_EQ(std::memcmp(&disc, &expectedDisc, sizeof disc), 0) << "the reach of its turning";
            }
        }
    }
}

} // namespace
} // namespace physics_test
