#include "engine/physics/BoxCollider.h"

#include "engine/core/Json.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeLimits.h"
#include "engine/render/JsonVectors.h"

#include <algorithm>

namespace engine {

void BoxCollider::SetCenter(const Vector3& value) {
    SetShapeField(center, value);
}

void BoxCollider::SetSize(const Vector3& value) {
    SetShapeField(size, value);
}

void BoxCollider::Deserialize(const Json& data) {
    Collider::Deserialize(data);
    center = ReadVector3(data, "center", center);
    size = ReadVector3(data, "size", size);
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& scale, bool) const {
    const Vector3 half = Vector3::Scale(size, scale) * 0.5f;
    const Vector3 extents{ShapeLimits::Length(half.x), ShapeLimits::Length(half.y), ShapeLimits::Length(half.z)};
    auto box = std::make_unique<btBoxShape>(bullet::ToBt(extents));
    // Bullet keeps a box's margin inside its faces; a thin box needs a thinner margin to keep its size.
    box->setMargin(ShapeLimits::MarginFor(std::min({extents.x, extents.y, extents.z})));
    return box;
}

} // namespace engine
