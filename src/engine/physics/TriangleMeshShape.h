#pragma once

#include "engine/physics/ConvexMeshContact.h"
#include "engine/physics/LastBounds.h"
#include "engine/physics/TriangleGrid.h"

#include <btBulletDynamicsCommon.h>

#include <vector>

// The shape of a static triangle mesh (physics sources only).
namespace engine::bullet {

// The vertex and index copies Bullet reads a triangle mesh from; a base of the shape so they outlive it.
class TriangleData {
protected:
    TriangleData(std::vector<float> coordinates, std::vector<int> indexList);

    std::vector<float> coords;
    std::vector<int> indices;
    btTriangleIndexVertexArray array;
};

// Bullet's triangle mesh with its quantized tree, whose walks for contacts and casts are answered by a grid of the
// tree's leaves: the same triangles, in the same order, as Bullet's walks hand over.
class TriangleMeshShape final : private TriangleData, public btBvhTriangleMeshShape {
public:
    TriangleMeshShape(std::vector<float> coordinates, std::vector<int> indexList);

    void processAllTriangles(btTriangleCallback* callback, const btVector3& aabbMin,
                             const btVector3& aabbMax) const override;
    void setLocalScaling(const btVector3& scaling) override;
    // A static mesh's box is asked for again and again in the one place.
    void getAabb(const btTransform& place, btVector3& aabbMin, btVector3& aabbMax) const override;

    // Whether Bullet's contact test of the convex shape, standing in this place in the world with this box there,
    // against the mesh standing in this place would hand over no triangle, as far as the grid tells: when the shape's
    // box meets no triangle's, or the triangles whose boxes it meets all have planes the test, going on this far from
    // a plane, finds the shape clear of.
    bool KnownClear(const btCollisionShape& convex, const btTransform& convexPlace, btVector3 boxMin, btVector3 boxMax,
                    const btTransform& place, btScalar closestDistance, btScalar reach) const;

private:
    friend void PerformConvexcast(btBvhTriangleMeshShape& mesh, btTriangleCallback& callback, const btVector3& from,
                                  const btVector3& to, const btVector3& boxMin, const btVector3& boxMax,
                                  const TriangleGrid::NearSweep* sweep);

    TriangleGrid grid;
    mutable ConvexMeshContact::MeshFrame frame;
    mutable LastBounds last;
};

// The mesh's performConvexcast, through the grid when the mesh is a TriangleMeshShape; with a swept shape, the grid
// does not hand over the triangles whose planes it stays clear of.
void PerformConvexcast(btBvhTriangleMeshShape& mesh, btTriangleCallback& callback, const btVector3& from,
                       const btVector3& to, const btVector3& boxMin, const btVector3& boxMax,
                       const TriangleGrid::NearSweep* sweep = nullptr);

} // namespace engine::bullet
