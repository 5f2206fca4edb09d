#include "engine/physics/ConvexCore.h"

namespace engine::bullet {

ConvexCore CoreOf(const btConvexShape& shape) {
    if (shape.getShapeType() == CAPSULE_SHAPE_PROXYTYPE) {
        // The whole radius of a capsule is its margin, around the segment between its caps' centres.
        const auto& capsule = static_cast<const btCapsuleShape&>(shape);
        btVector3 half(0, 0, 0);
        half[capsule.getUpAxis()] = capsule.getHalfHeight();
        return {-half, half, capsule.getRadius()};
    }
    if (shape.getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
        const btVector3 centre(0, 0, 0);
        return {centre, centre, static_cast<const btSphereShape&>(shape).getRadius()};
    }
    btVector3 centre;
    btScalar radius = 0;
    shape.getBoundingSphere(centre, radius);
    return {centre, centre, radius};
}

} // namespace engine::bullet
