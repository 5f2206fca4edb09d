#pragma once

#include "engine/math/Vector3.h"

#include <vector>

namespace engine {

class Collider;
class SceneObject;
class RigidBody;
class Transform;

// One point of a contact, as seen by the receiving side: the normal points from the other collider towards this one.
struct ContactPoint {
    Vector3 point;
    Vector3 normal;
    float separation = 0.0f; // negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact between two colliders, as seen by one side. The pointers are valid during the callback.
struct Collision {
    Collider* collider = nullptr;       // the other collider
    RigidBody* rigidBody = nullptr;     // the other collider's body, if any
    SceneObject* sceneObject = nullptr; // the other collider's object (its tag and layer)
    Transform* transform = nullptr;     // the other body's transform, else the other collider's
    Collider* thisCollider = nullptr;   // the receiving side's own collider
    // Empty on exit.
    std::vector<ContactPoint> contacts;
    // The total impulse the step's contact solving applied to this side (N s); zero on exit.
    Vector3 impulse;
    // The other side's velocity minus this side's, as they were before the step that reported the contact; zero on
    // exit.
    Vector3 relativeVelocity;

    int ContactCount() const { return static_cast<int>(contacts.size()); }
};

} // namespace engine
