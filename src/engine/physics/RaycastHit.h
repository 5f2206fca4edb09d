#pragma once

#include "engine/math/Vector3.h"

namespace engine {

class Collider;
class SceneObject;
class RigidBody;
class Transform;

// What a ray or cast hit. The pointers are valid while the hit objects live; the tag and layer are those of the
// collider's object.
struct RaycastHit {
    Vector3 point;
    Vector3 normal;
    float distance = 0.0f;
    Collider* collider = nullptr;
    RigidBody* rigidBody = nullptr;     // the body the collider is attached to, if any
    Transform* transform = nullptr;     // the body's transform, else the collider's
    SceneObject* sceneObject = nullptr; // the collider's object
    int triangleIndex = -1;             // the triangle of a triangle-mesh collider, else -1
};

} // namespace engine
