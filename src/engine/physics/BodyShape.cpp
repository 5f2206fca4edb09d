#include "engine/physics/BodyShape.h"

namespace engine::bullet {

namespace {

// Whether every coordinate is a number short of infinity: times zero, only those give zero.
bool Finite(const btVector3& v) {
    const btVector3 zero = v * btScalar(0);
    return zero.x() == 0 && zero.y() == 0 && zero.z() == 0;
}

} // namespace

void BodyShape::OwnBounds(btVector3& min, btVector3& max) const {
    const btScalar margin = m_collisionMargin;
    const btVector3 half = btScalar(0.5) * (m_localAabbMax - m_localAabbMin) + btVector3(margin, margin, margin);
    const btVector3 centre = btScalar(0.5) * (m_localAabbMax + m_localAabbMin) + btVector3(0, 0, 0);
    // Without children, or where a turn by none would meet something that is not a number, Bullet's own sums.
    if (m_children.size() == 0 || !Finite(half + centre)) {
        getAabb(btTransform::getIdentity(), min, max);
        return;
    }
    min = centre - half;
    max = centre + half;
}

} // namespace engine::bullet
