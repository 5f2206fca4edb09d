#include "engine/physics/TriangleMeshShape.h"

#include <typeinfo>

namespace engine::bullet {

TriangleData::TriangleData(std::vector<float> coordinates, std::vector<int> indexList)
    : coords(std::move(coordinates)), indices(std::move(indexList)),
      array(static_cast<int>(indices.size() / 3), indices.data(), 3 * sizeof(int), static_cast<int>(coords.size() / 3),
            coords.data(), 3 * sizeof(float)) {}

TriangleMeshShape::TriangleMeshShape(std::vector<float> coordinates, std::vector<int> indexList)
    : TriangleData(std::move(coordinates), std::move(indexList)), btBvhTriangleMeshShape(&array, true), grid(*this) {}

void TriangleMeshShape::processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                                            const btVector3& aabbMax) const {
    const std::optional<TriangleGrid::NearConvex> convex =
        ConvexMeshContact::During(*this, frame, *callback, aabbMin, aabbMax);
    if (!grid.ProcessOverlapping(*callback, aabbMin, aabbMax, convex ? &*convex : nullptr)) {
        btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
    }
}

void TriangleMeshShape::getAabb(const btTransform& place, btVector3& aabbMin, btVector3& aabbMax) const {
    last.Get(place, m_localAabbMin, m_localAabbMax, getMargin(), aabbMin, aabbMax,
             [&](btVector3& min, btVector3& max) { btBvhTriangleMeshShape::getAabb(place, min, max); });
}

void TriangleMeshShape::setLocalScaling(const btVector3& scaling) {
    // A new scaling rebuilds Bullet's tree.
    btBvhTriangleMeshShape::setLocalScaling(scaling);
    grid = TriangleGrid(*this);
    frame = {};
}

void PerformConvexcast(btBvhTriangleMeshShape& mesh, btTriangleCallback& callback, const btVector3& from,
                       const btVector3& to, const btVector3& boxMin, const btVector3& boxMax,
                       const TriangleGrid::NearSweep* sweep) {
    // Comparing the types is a compare of two pointers when they match.
    if (typeid(mesh) != typeid(TriangleMeshShape) ||
        !static_cast<const TriangleMeshShape&>(mesh).grid.ProcessConvexcast(callback, from, to, boxMin, boxMax,
                                                                            sweep)) {
        mesh.performConvexcast(&callback, from, to, boxMin, boxMax);
    }
}

} // namespace engine::bullet
