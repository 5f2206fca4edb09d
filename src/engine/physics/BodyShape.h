#pragma once

#include <btBulletDynamicsCommon.h>

// A body's shape (physics sources only).
namespace engine::bullet {

// The compound of a body's colliders' shapes, placed about its centre of mass.
class BodyShape final : public btCompoundShape {
public:
    explicit BodyShape(int childCount) : btCompoundShape(false, childCount) {}

    // Bullet's getAabb in the body's own frame (no turn, no move), to the bit, from the children's box it keeps
    // rather than through the turning of a transform: turned by none, a coordinate stays as it is, but for a zero,
    // which adding the zero move makes +0.
    void OwnBounds(btVector3& min, btVector3& max) const;
};

} // namespace engine::bullet
