#pragma once

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"

#include <cstdint>

class btCollisionObject;

namespace engine {

class Collider;
class RigidBody;

// What a Bullet collision object stands for, kept in its user pointer. A body's object has no single collider: its
// colliders are the children of its compound shape, found by child index.
struct PhysicsHandle {
    Collider* collider = nullptr;   // the collider of a standalone object (a static collider or a body's trigger)
    RigidBody* rigidBody = nullptr; // the body the object belongs to or moves with
    std::uint32_t layers = 0;       // the layer bits the object was filtered with
    bool trigger = false;
    bool dynamic = false;     // a body that is not kinematic
    bool inMeshScene = false; // rays meet it in the static mesh scene, not through Bullet

    // The collider of a collision object, with the compound child index a contact or hit reports; null for objects
    // that are not the engine's.
    static Collider* ColliderOf(const btCollisionObject& object, int childIndex);
};

// Where a collider was put into the world, compared exactly to notice changes made through transforms.
struct Placement {
    Vector3 position;
    Quaternion rotation;
    Vector3 scale = Vector3::One();
    int layer = 0;

    friend bool operator==(const Placement& a, const Placement& b) {
        return a.position == b.position && a.rotation.x == b.rotation.x && a.rotation.y == b.rotation.y &&
               a.rotation.z == b.rotation.z && a.rotation.w == b.rotation.w && a.scale == b.scale && a.layer == b.layer;
    }
};

} // namespace engine
