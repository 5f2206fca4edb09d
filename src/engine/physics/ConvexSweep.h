#pragma once

#include <btBulletDynamicsCommon.h>

// The world's sweep of a convex shape (physics sources only).
namespace engine::bullet {

// btCollisionWorld::convexSweepTest from → to (one orientation, no allowed penetration), hit for hit: the same
// broadphase walk, the same walk of each triangle mesh's tree and Bullet's own cast against every triangle that the
// swept shape may come near. A triangle that stays clear of the swept shape by far more than Bullet's contact distance
// along its normal or one of its edges' is spared Bullet's cast, which could not have hit it.
void ConvexSweep(btCollisionWorld& world, const btConvexShape& shape, const btTransform& from, const btTransform& to,
                 btCollisionWorld::ConvexResultCallback& callback);

// The box Bullet's world sweep widens its broadphase walk by, to the bit: the shape's box where it starts, turned as
// Bullet turns it, widened all round by the turning, how far a point of the shape may move as it turns on the way.
struct SweepBox {
    btVector3 min;
    btVector3 max;
    btScalar turning = 0;
};

SweepBox SweepBoxOf(const btConvexShape& shape, const btTransform& from, const btTransform& to);

} // namespace engine::bullet
