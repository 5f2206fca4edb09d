/*
 * Stores a ball's centre and radius as given, from setters or data; scale and the smallest size
 * come in only when the Bullet sphere is made.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/Json.h"
#include "engine/physics/ShapeLimits.h"
#include "engine/render/JsonVectors.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

namespace engine {

void SphereCollider::SetCenter(const Vector3& value) {
    SetShapeField(center, value);
}

void SphereCollider::SetRadius(float value) {
    SetShapeField(radius, value);
}

void SphereCollider::Deserialize(const Json& data) {
    Collider::Deserialize(data);
    center = ReadVector3(data, "center", center);
    radius = JsonValue(data, "radius", radius);
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& scale, bool) const {
    // Radius 0.5 at scale (1, 3, 2) gives 1.5; a zero or non-finite product becomes 0.0005.
    return std::make_unique<btSphereShape>(ShapeLimits::Length(radius * std::max({scale.x, scale.y, scale.z})));
}

} // namespace engine
