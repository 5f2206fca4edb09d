#pragma once

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

// How far out a point lies, for the rounding allowances of the physics sources (physics sources only).
namespace engine::bullet {

// The largest of the point's coordinates by size: the rounding of any work on the point grows with it.
inline btScalar LargestCoordinate(const btVector3& point) {
    return std::max({std::abs(point.x()), std::abs(point.y()), std::abs(point.z())});
}

} // namespace engine::bullet
