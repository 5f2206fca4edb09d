#pragma once

#include <btBulletDynamicsCommon.h>

// What the sweep and the contacts know of a convex shape (physics sources only).
namespace engine::bullet {

// A convex shape held as a segment in its own space and the radius around it that takes in every point of the shape,
// its margin included.
struct ConvexCore {
    btVector3 a;
    btVector3 b;
    btScalar radius = 0;
};

ConvexCore CoreOf(const btConvexShape& shape);

} // namespace engine::bullet
