#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <btBulletDynamicsCommon.h>

// Engine <-> Bullet values, for the physics sources only (no game header includes Bullet).
//
// The engine is left-handed (x right, y up, z forward) and Bullet is usually pictured right-handed, yet neither
// library's arithmetic depends on a handedness: both use the same component formulas for cross products, quaternion
// products and rotating a vector by a quaternion. So components are copied unchanged, x to x, y to y, z to z, and a
// quaternion's x, y, z, w likewise; every pose, velocity, angular velocity (axis times radians per second, turning
// the way Quaternion::AngleAxis does), torque and contact normal then means the same motion on both sides. Triangle
// normals agree too: Bullet's (b - a) x (c - a) points out of the side from which the engine sees a, b, c clockwise,
// so one-sided mesh tests keep the engine's front faces.
namespace engine::bullet {

inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
inline Quaternion FromBt(const btQuaternion& q) {
    return {q.x(), q.y(), q.z(), q.w()};
}
inline btTransform ToBt(const Vector3& position, const Quaternion& rotation) {
    return btTransform(ToBt(rotation), ToBt(position));
}

} // namespace engine::bullet
