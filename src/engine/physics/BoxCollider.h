#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A box around a centre in the object's local space. Data: {"center": [x, y, z], "size": [x, y, z]}.
class BoxCollider : public Collider {
public:
    ColliderKind Kind() const override { return ColliderKind::Box; }

    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    Vector3 Size() const { return size; }
    void SetSize(const Vector3& value);

    void Deserialize(const Json& data) override;

protected:
    Vector3 LocalCenter() const override { return center; }
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool forBody) const override;

private:
    Vector3 center;
    Vector3 size = Vector3::One();
};

} // namespace engine
