#pragma once

#include <btBulletDynamicsCommon.h>

// The shape of a capsule collider (physics sources only).
namespace engine::bullet {

// Bullet's capsule along one axis (Base: btCapsuleShapeX, btCapsuleShape or btCapsuleShapeZ) whose box Bullet asks for
// many times a step: the box's half extents are kept from when the capsule is made or scaled, the same sums Bullet's
// getAabb works out every time, so that the box is Bullet's to the bit; and so is the reach of its turning (its
// angular motion disc), which a sweep asks for every time, worked out by Bullet from that box.
template <typename Base> class CapsuleShape final : public Base {
public:
    CapsuleShape(btScalar radius, btScalar height) : Base(radius, height) { KeepHalfExtents(); }

    void getAabb(const btTransform& place, btVector3& aabbMin, btVector3& aabbMax) const override {
        const btMatrix3x3 turn = place.getBasis().absolute();
        const btVector3 extent = halfExtents.dot3(turn[0], turn[1], turn[2]);
        aabbMin = place.getOrigin() - extent;
        aabbMax = place.getOrigin() + extent;
    }

    btScalar getAngularMotionDisc() const override { return disc; }

    void setLocalScaling(const btVector3& scaling) override {
        Base::setLocalScaling(scaling);
        KeepHalfExtents();
    }

private:
    void KeepHalfExtents() {
        const btScalar radius = this->getRadius();
        halfExtents.setValue(radius, radius, radius);
        halfExtents[this->getUpAxis()] = radius + this->getHalfHeight();
        disc = Base::getAngularMotionDisc();
    }

    btVector3 halfExtents;
    btScalar disc = 0;
};

} // namespace engine::bullet
