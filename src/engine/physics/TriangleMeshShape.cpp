#include "engine/physics/TriangleMeshShape.h"

#include "engine/physics/LargestCoordinate.h"

#include <cmath>
#include <limits>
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
    const ConvexMeshContact* contact = ConvexMeshContact::During(*this, *callback);
    TriangleGrid::Found found;
    if (!grid.Overlapping(aabbMin, aabbMax, found)) {
        btBvhTriangleMeshShape::processAllTriangles(callback, aabbMin, aabbMax);
        return;
    }
    if (found.Size() == 0) {
        return;
    }
    if (contact) {
        const TriangleGrid::NearConvex near = contact->Near(frame, *callback, aabbMin, aabbMax);
        grid.HandOver(*callback, found, &near);
    } else {
        grid.HandOver(*callback, found);
    }
}

// Bullet's test takes the shape's box in the mesh's space, from the shape's place turned into it, widened by the mesh's
// margin and the result's closest-point distance. The box here is the shape's box in the world turned into the mesh's
// space, which holds the shape's box there, the shapes' boxes being a centre and extents turned by the shape's turn;
// the same box to the bit when the mesh stands at the world's origin unturned, and otherwise within a few dozen
// roundings of the coordinates, which the widening more than covers.
bool TriangleMeshShape::KnownClear(const btCollisionShape& convex, const btTransform& convexPlace, btVector3 min,
                                   btVector3 max, const btTransform& place, btScalar closestDistance,
                                   btScalar reach) const {
    const int type = convex.getShapeType();
    if (type != CAPSULE_SHAPE_PROXYTYPE && type != SPHERE_SHAPE_PROXYTYPE && type != BOX_SHAPE_PROXYTYPE) {
        return false;
    }
    const ConvexMeshContact::MeshFrame& meshFrame = frame.At(place, *this);
    btScalar widening = getMargin() + closestDistance + btScalar(1) / 1024;
    if (!meshFrame.atOrigin) {
        const btVector3 centre = meshFrame.toMesh * ((min + max) * btScalar(0.5));
        const btMatrix3x3 turn = meshFrame.toMesh.getBasis().absolute();
        const btVector3 half = (max - min) * btScalar(0.5);
        const btVector3 extent(turn[0].dot(half), turn[1].dot(half), turn[2].dot(half));
        widening += 256 * std::numeric_limits<btScalar>::epsilon() *
                    (meshFrame.largest + LargestCoordinate(min) + LargestCoordinate(max));
        min = centre - extent;
        max = centre + extent;
    }
    min -= btVector3(widening, widening, widening);
    max += btVector3(widening, widening, widening);
    const btScalar sum = min.x() + min.y() + min.z() + max.x() + max.y() + max.z();
    // A shape not a number or without end is left to Bullet's test.
    if (!std::isfinite(sum)) {
        return false;
    }
    if (grid.KnownClear(min, max)) {
        return true;
    }
    // The walk's triangles are those whose boxes meet Bullet's box, which this one holds; and the larger box only
    // widens the allowance of the plane test.
    TriangleGrid::Found found;
    if (!grid.Overlapping(min, max, found)) {
        return false;
    }
    return grid.NoneMayTouch(found, ConvexMeshContact::NearOf(static_cast<const btConvexShape&>(convex), convexPlace,
                                                              meshFrame, reach, min, max));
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
