/*
 * Holds a capsule's measurements and turns them, with the object's scale, into a Bullet shape. The
 * setters go through SetShapeField, which has the world rebuild a collider that is in it, while
 * Deserialize writes the fields directly after the base class has marked the placement as stale.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Json.h"
#include "engine/physics/CapsuleShape.h"
#include "engine/physics/ShapeLimits.h"
#include "engine/render/JsonVectors.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& value) {
    SetShapeField(center, value);
}

void CapsuleCollider::SetRadius(float value) {
    SetShapeField(radius, value);
}

void CapsuleCollider::SetHeight(float value) {
    SetShapeField(height, value);
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis >= 0 && axis <= 2) {
        SetShapeField(direction, axis);
    }
}

void CapsuleCollider::Deserialize(const Json& data) {
    Collider::Deserialize(data);
    center = ReadVector3(data, "center", center);
    radius = JsonValue(data, "radius", radius);
    height = JsonValue(data, "height", height);
    const int axis = JsonValue(data, "direction", direction);
    direction = axis >= 0 && axis <= 2 ? axis : direction;
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& scale, bool) const {
    // The larger scale across the axis keeps the section round. For direction 1, scale (2, 1, 3),
    // radius 0.5 and height 2, if Length changes nothing, r is 1.5 and 2 - 3 is raised to 0, which
    // leaves a sphere.
    const float across = std::max(scale[(direction + 1) % 3], scale[(direction + 2) % 3]);
    const float r = ShapeLimits::Length(radius * across);
    // Bullet's capsule height is the distance between the cap centres.
    const float between = std::max(0.0f, ShapeLimits::Length(height * scale[direction]) - 2.0f * r);
    switch (direction) {
    case 0:
        return std::make_unique<bullet::CapsuleShape<btCapsuleShapeX>>(r, between);
    case 2:
        return std::make_unique<bullet::CapsuleShape<btCapsuleShapeZ>>(r, between);
    default:
        return std::make_unique<bullet::CapsuleShape<btCapsuleShape>>(r, between);
    }
}

} // namespace engine
