#include "engine/physics/BodyShape.h"

#include "engine/physics/BulletConvert.h"

namespace engine::bullet {

void BodyShape::OwnBounds(btVector3& min, btVector3& max) const {
    const btScalar margin = m_collisionMargin;
    const btVector3 half = btScalar(0.5) * (m_localAabbMax - m_localAabbMin) + btVector3(margin, margin, margin);
    const btVector3 centre = btScalar(0.5) * (m_localAabbMax + m_localAabbMin) + btVector3(0, 0, 0);
    // Without children, or where a turn by none would meet something that is not a number, Bullet's own sums.
    if (m_children.size() == 0 || !FromBt(half + centre).IsFinite()) {
        getAabb(btTransform::getIdentity(), min, max);
        return;
    }
    min = centre - half;
    max = centre + half;
}

} // namespace engine::bullet
