#pragma once

#include "engine/core/Component.h"
#include "engine/math/Bounds.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/PlacementStamp.h"

#include <memory>

class btCollisionObject;
class btCollisionShape;
class btTransform;

namespace engine {

class RigidBody;

enum class ColliderKind { Box, Sphere, Capsule, Mesh };

// The shape of an object for the physics world. A collider on a RigidBody's object, or on one of its descendants,
// is part of that body (the nearest body up the hierarchy); any other collider is static. A trigger collider is
// passed through and reports what enters and leaves it (ITriggerListener). Sizes scale with the object.
// Data: {"isTrigger": false}, plus each shape's own fields.
class Collider : public Component {
public:
    ~Collider() override;

    virtual ColliderKind Kind() const = 0;

    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    // The body this collider is part of; null for a static collider or one that is not in the world.
    RigidBody* AttachedRigidBody() const { return attachedRigidBody; }
    // The world-space box around the collider; a point at the object's position while it is not in the world.
    Bounds GetBounds() const;

    void Deserialize(const Json& data) override;

protected:
    Collider();

    void OnEnable() override;
    void OnDisable() override;

    // The shape's centre in the object's local space.
    virtual Vector3 LocalCenter() const { return Vector3::Zero(); }
    // A Bullet shape for the current fields, at the given (positive) scale, centred on its own origin; null when
    // there is nothing to collide with. A shape for a body must be convex.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool forBody) const = 0;
    // Shape setters call this so the world rebuilds the collider.
    void ShapeChanged();
    template <typename T> void SetShapeField(T& field, const T& value) {
        field = value;
        ShapeChanged();
    }

private:
    friend class PhysicsWorld;
    friend class RigidBody;

    // The scale the shape is built at: the object's and its parents' local scales, sign dropped.
    Vector3 ShapeScale() const;
    // Where the shape is relative to a body's object (its unscaled frame), read from local transforms only so
    // that a moving body never looks changed; with no body, in the world.
    Placement PlacementIn(const Transform* body) const;
    // Where the shape is in the world now; false while it is not in the world.
    bool ShapeWorldTransform(btTransform& where) const;

    bool isTrigger = false;
    bool inWorld = false;
    RigidBody* attachedRigidBody = nullptr;
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCollisionObject> standalone; // for static colliders and a body's triggers
    PhysicsHandle handle;
    Placement placed;
    PlacementStamp placedStamp; // when placed was last found current
    int childIndex = -1;        // in the body's compound shape
};

} // namespace engine
