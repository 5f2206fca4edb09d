#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along one local axis (0 x, 1 y, 2 z): height is its whole length, the end caps included, and never
// less than the diameter. Data: {"center": [x, y, z], "radius": 0.5, "height": 2, "direction": 1}.
class CapsuleCollider : public Collider {
public:
    ColliderKind Kind() const override { return ColliderKind::Capsule; }

    Vector3 Center() const { return center; }
    void SetCenter(const Vector3& value);
    float Radius() const { return radius; }
    void SetRadius(float value);
    float Height() const { return height; }
    void SetHeight(float value);
    int Direction() const { return direction; }
    // Values outside 0..2 are ignored.
    void SetDirection(int axis);

    void Deserialize(const Json& data) override;

protected:
    Vector3 LocalCenter() const override { return center; }
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& scale, bool forBody) const override;

private:
    Vector3 center;
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

} // namespace engine
