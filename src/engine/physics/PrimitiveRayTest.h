#pragma once

#include <btBulletDynamicsCommon.h>

#include <span>

// The world's ray test with exact answers for boxes, spheres and capsules (physics sources only). Bullet solves a ray
// against any convex shape iteratively, which is slow and now and then misses a large box; these shapes have closed
// forms. Meshes and other shapes still go through Bullet's own test.
namespace engine::bullet {

// The segment from → to against every object in the world's broadphase that the callback wants, as
// btCollisionWorld::rayTest reports them. A ray that starts inside a primitive does not hit it.
void RayTest(btCollisionWorld& world, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& callback);
// The segment against one object, as the world's ray test puts it to each object it passes.
void RayTestObject(const btCollisionObject& object, const btVector3& from, const btVector3& to,
                   btCollisionWorld::RayResultCallback& callback);
// Where the children of a compound of primitives stand in the world, appended to poses as RayTestObject works them out
// (nothing for any other object), for many rays against an object that stays put.
void AddChildPoses(const btCollisionObject& object, btAlignedObjectArray<btTransform>& poses);
// RayTestObject with the poses AddChildPoses gave for the object.
void RayTestObject(const btCollisionObject& object, std::span<const btTransform> childPoses, const btVector3& from,
                   const btVector3& to, btCollisionWorld::RayResultCallback& callback);
// Of the objects, the one that the world's ray test from → to puts the ray to first (of two meshes hit at exactly
// the same distance, the one whose hit it keeps); null when it passes none of them.
const btCollisionObject* FirstOnRay(btCollisionWorld& world, const btVector3& from, const btVector3& to,
                                    std::span<const btCollisionObject* const> objects);

} // namespace engine::bullet
