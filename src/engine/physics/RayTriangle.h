#pragma once

#include <btBulletDynamicsCommon.h>

#include <array>

namespace engine::bullet {

// A triangle as Bullet's ray test reads it (btTriangleRaycastCallback::processTriangle with back faces filtered), with
// what that test works out from the corners alone done once, ahead of the rays (physics sources only). The test's
// operations on the ray are Bullet's, in Bullet's order, so that its answers are Bullet's to the bit, without a
// callback object for every triangle and a virtual call for every hit. Comparisons keep Bullet's sense, so that a
// degenerate triangle or a NaN fails or passes each of them as it does there.
struct RayTriangle {
    // Where a segment meets the triangle from its front: the fraction of the segment and the triangle's unit normal.
    struct Hit {
        btScalar fraction = 1;
        btVector3 normal;
    };

    RayTriangle() = default;
    explicit RayTriangle(const std::array<btVector3, 3>& corners)
        : corners(corners), normal((corners[1] - corners[0]).cross(corners[2] - corners[0])),
          offset(corners[0].dot(normal)), tolerance(normal.length2() * btScalar(-0.0001)), unitNormal(normal) {
        // A triangle without area is never hit: its normal is left as it is rather than divided by nothing.
        if (normal.length2() > btScalar(0)) {
            unitNormal.normalize();
        }
    }

    // The segment from → to against the triangle: a hit nearer than the fraction before, on the side where the
    // corners turn anticlockwise, up to a ten-thousandth of the triangle's size outside its edges. Inlined where it is
    // called: it runs for every triangle a ray is put to.
    [[gnu::always_inline]] bool Cast(const btVector3& from, const btVector3& to, btScalar before, Hit& hit) const {
        const btScalar distA = normal.dot(from) - offset;
        const btScalar distB = normal.dot(to) - offset;
        // Both ends on one side, or the segment coming from behind.
        if (distA * distB >= btScalar(0) || distA <= btScalar(0)) {
            return false;
        }
        const btScalar fraction = distA / (distA - distB);
        if (!(fraction < before)) {
            return false;
        }
        btVector3 point;
        point.setInterpolate3(from, to, fraction);
        const btVector3 toCorner0 = corners[0] - point;
        const btVector3 toCorner1 = corners[1] - point;
        if (!(toCorner0.cross(toCorner1).dot(normal) >= tolerance)) {
            return false;
        }
        const btVector3 toCorner2 = corners[2] - point;
        if (!(toCorner1.cross(toCorner2).dot(normal) >= tolerance) ||
            !(toCorner2.cross(toCorner0).dot(normal) >= tolerance)) {
            return false;
        }
        hit.fraction = fraction;
        hit.normal = unitNormal;
        return true;
    }

    std::array<btVector3, 3> corners{};
    btVector3 normal{}; // (b - a) × (c - a), not of unit length
    btScalar offset = 0;
    // How far past an edge a point still counts as inside, as the edge tests measure it.
    btScalar tolerance = 0;
    btVector3 unitNormal{};
};

} // namespace engine::bullet
