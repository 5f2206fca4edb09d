#include "engine/physics/Collider.h"

#include "engine/core/Json.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <cmath>

namespace engine {

using bullet::FromBt;

Collider::Collider() = default;

Collider::~Collider() {
    // Normally gone at OnDisable; a collider destroyed without its hooks must not stay in the world.
    if (auto* world = PhysicsWorld::Instance(); world && inWorld) {
        world->RemoveCollider(*this, false);
    }
}

void Collider::SetIsTrigger(bool value) {
    if (isTrigger != value) {
        isTrigger = value;
        ShapeChanged();
    }
}

Bounds Collider::GetBounds() const {
    btTransform where;
    if (!ShapeWorldTransform(where)) {
        return Bounds(GetTransform().Position(), Vector3::Zero());
    }
    btVector3 min, max;
    shape->getAabb(where, min, max);
    Bounds bounds;
    bounds.SetMinMax(FromBt(min), FromBt(max));
    return bounds;
}

bool Collider::ShapeWorldTransform(btTransform& where) const {
    if (!shape) {
        return false;
    }
    if (standalone) {
        where = standalone->getWorldTransform();
        return true;
    }
    return attachedRigidBody && attachedRigidBody->ChildWorldTransform(childIndex, where);
}

void Collider::Deserialize(const Json& data) {
    // The shape's fields may change under a collider in the world; its next sync looks at it in full.
    placedStamp.Forget();
    isTrigger = JsonValue(data, "isTrigger", isTrigger);
}

void Collider::OnEnable() {
    if (auto* world = PhysicsWorld::Instance()) {
        world->AddCollider(*this);
    }
}

void Collider::OnDisable() {
    if (auto* world = PhysicsWorld::Instance()) {
        world->RemoveCollider(*this);
    }
}

void Collider::ShapeChanged() {
    if (auto* world = PhysicsWorld::Instance(); world && inWorld) {
        world->RefreshCollider(*this);
    }
}

namespace {

// The product of the local scales up to the root, sign dropped: the lossy scale of an unrotated hierarchy, read
// without world matrices so it stays exact while the hierarchy moves.
Vector3 HierarchyScale(const Transform& transform) {
    Vector3 scale = Vector3::One();
    for (const Transform* node = &transform; node; node = node->Parent()) {
        scale = Vector3::Scale(scale, node->LocalScale());
    }
    return {std::abs(scale.x), std::abs(scale.y), std::abs(scale.z)};
}

} // namespace

Vector3 Collider::ShapeScale() const {
    return HierarchyScale(GetTransform());
}

Placement Collider::PlacementIn(const Transform* body) const {
    const Transform& own = GetTransform();
    Placement placement;
    placement.scale = ShapeScale();
    placement.layer = GetSceneObject().Layer();
    if (!body) {
        placement.position = own.TransformPoint(LocalCenter());
        placement.rotation = own.Rotation();
        return placement;
    }
    Vector3 position = LocalCenter();
    Quaternion rotation = Quaternion::Identity();
    const Transform* node = &own;
    for (; node && node != body; node = node->Parent()) {
        position = node->LocalRotation() * Vector3::Scale(node->LocalScale(), position) + node->LocalPosition();
        rotation = node->LocalRotation() * rotation;
    }
    // The body's frame is its object's, without the object's scale; the scale still stretches the offsets.
    placement.position = Vector3::Scale(HierarchyScale(*body), position);
    placement.rotation = rotation;
    return placement;
}

} // namespace engine
