/*
 * Compares the bounding box that BodyShape works out for itself with the one Bullet computes for
 * the same compound shape at the identity transform. Each case adds its children, sets the margin,
 * asks for both boxes and compares the six coordinates bit by bit.
 */
#include "engine/physics/BodyShape.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <memory>
#include <vector>

namespace {

using engine::bullet::BodyShape;

// Comparing bits tells 0 from -0 and lets a NaN match itself, neither of which a float comparison
// would do.
std::vector<std::uint32_t> Bits(const btVector3& min, const btVector3& max) {
    return {std::bit_cast<std::uint32_t>(min.x()), std::bit_cast<std::uint32_t>(min.y()),
            std::bit_cast<std::uint32_t>(min.z()), std::bit_cast<std::uint32_t>(max.x()),
            std::bit_cast<std::uint32_t>(max.y()), std::bit_cast<std::uint32_t>(max.z())};
}

struct Child {
    btVector3 halfExtents;
    btTransform place;
};

struct ShapeCase {
    const char* name;
    std::vector<Child> children;
    btScalar margin;
};

// The body's own box is the one Bullet's getAabb gives with the identity, to the bit, whatever the children.
TEST(BodyShapeTest, TheOwnBoxIsBulletsAtTheIdentity) {
    const btQuaternion tilted(0.3f, -0.2f, 0.1f);
    // The rows cover no child, one child on and off the centre, a flat and a turned one, and huge
    // values. In the last, -3e38 minus a half extent of 3e38 leaves the float range, which ends
    // near 3.4e38.
    const ShapeCase cases[] = {
        {"none", {}, 0.04f},
        {"one box below the centre",
         {{{0.8f, 0.3f, 1.9f}, btTransform(btQuaternion::getIdentity(), {0, -0.27f, 0.1f})}},
         0.04f},
        {"one box about the centre", {{{0.5f, 0.5f, 0.5f}, btTransform::getIdentity()}}, 0},
        {"one box flat at the centre", {{{0.5f, 0, 0.5f}, btTransform::getIdentity()}}, 0},
        {"two boxes, one turned",
         {{{0.8f, 0.3f, 1.9f}, btTransform(btQuaternion::getIdentity(), {0.1f, 0.2f, -0.3f})},
          {{0.2f, 0.2f, 0.6f}, btTransform(tilted, {-1.5f, 0.4f, 2})}},
         0.1f},
        {"far out", {{{1, 1, 1}, btTransform(btQuaternion::getIdentity(), {3e37f, -2e37f, 1})}}, 0.04f},
        {"beyond the numbers", {{{3e38f, 1, 1}, btTransform(btQuaternion::getIdentity(), {-3e38f, 0, 0})}}, 0.04f},
    };
    for (const ShapeCase& c : cases) {
        // Owns the child boxes, since the compound keeps only raw pointers. Declared before the
        // shape, so it is destroyed after it.
        std::vector<std::unique_ptr<btBoxShape>> boxes;
        BodyShape shape(static_cast<int>(c.children.size()));
        for (const Child& child : c.children) {
            boxes.push_back(std::make_unique<btBoxShape>(child.halfExtents));
            shape.addChildShape(child.place, boxes.back().get());
        }
        // Set after the children are in, so the own box has to follow a margin that changes later.
        shape.setMargin(c.margin);
        btVector3 ownMin, ownMax, bulletMin, bulletMax;
        shape.OwnBounds(ownMin, ownMax);
        shape.getAabb(btTransform::getIdentity(), bulletMin, bulletMax);
        EXPECT_EQ(Bits(ownMin, ownMax), Bits(bulletMin, bulletMax)) << c.name;
    }
}

} // namespace
