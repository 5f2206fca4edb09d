#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A ball around a centre in the object's local space; the largest axis of the scale scales the radius.
// Data: {"center": [x, y, z], "radius": 0.5}.
class SphereCollider : public Collider {
public:
    ColliderKind Kind() const override { return ColliderKind::Sphere; }

    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    float Radius() const { return radius; }
    void SetRadius(float value);

    void Deserialize(const Json& data) override;

protected:
    Vector3 LocalCenter() const override { return center; }
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool forBody) const override;

private:
    Vector3 center;
    float radius = 0.5f;
};

} // namespace engine
