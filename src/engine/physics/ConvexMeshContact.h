#pragma once

#include "engine/physics/TriangleGrid.h"

#include <btBulletDynamicsCommon.h>

#include <optional>

// The contacts of a convex shape with a static triangle mesh (physics sources only).
namespace engine::bullet {

// Bullet's contact test of a capsule, sphere or box against a triangle mesh, as it stands; while it runs, the mesh's
// walk of its triangles may learn where the convex shape is, to spare Bullet's test the triangles whose planes it lies
// clear of.
class ConvexMeshContact {
public:
    // Puts the dispatcher's capsule, sphere and box pairs with a triangle mesh to this test.
    static void Register(btCollisionDispatcher& dispatcher);

    // What the tests against a mesh standing in one place share: the way into its space, whether it stands at the
    // world's origin unturned, and how far out its corners may lie in the world. Worked out again when it moves.
    class MeshFrame {
    public:
        const MeshFrame& At(const btTransform& place, const btTriangleMeshShape& mesh);

        btTransform toMesh = btTransform::getIdentity();
        bool atOrigin = false;
        btScalar largest = 0;

    private:
        btTransform place = btTransform::getIdentity();
        bool known = false;
    };

    // The test of a convex shape against this mesh that is making this walk with this callback, when one is.
    static const ConvexMeshContact* During(const btTriangleMeshShape& mesh, btTriangleCallback& callback);
    // Whether Bullet's test of the convex shape, standing in this place in the world with this box there, against the
    // mesh would find no triangle to hand over, as far as the mesh's grid tells; the manifold is the test's.
    static bool KnownClear(const btCollisionShape& convex, const btTransform& place, const btVector3& boxMin,
                           const btVector3& boxMax, const btCollisionObjectWrapper& mesh,
                           const btManifoldResult& result, const btPersistentManifold& manifold);
    // The manifold of a test of this kind that holds no contact point, when the test is known clear of every triangle
    // as above; null otherwise.
    static btPersistentManifold* ClearManifold(btCollisionAlgorithm& algorithm, const btCollisionShape& convex,
                                               const btTransform& place, const btVector3& boxMin,
                                               const btVector3& boxMax, const btCollisionObjectWrapper& mesh,
                                               const btManifoldResult& result);
    // What Bullet's test does when the mesh's walk hands over no triangle: the result is put to the test's manifold,
    // the manifold to the two bodies, and its points are refreshed.
    static void AnswerClear(btPersistentManifold& manifold, const btCollisionObject& convex,
                            const btCollisionObject& mesh, btManifoldResult& result);

    // The convex shape in the space of the mesh, whose frame this is, for the walk over this box.
    TriangleGrid::NearConvex Near(MeshFrame& frame, btTriangleCallback& callback, const btVector3& boxMin,
                                  const btVector3& boxMax) const;
    // The same of a convex shape standing in this place, for a test that goes on this far from a triangle's plane.
    static TriangleGrid::NearConvex NearOf(const btConvexShape& convex, const btTransform& place,
                                           const MeshFrame& meshFrame, btScalar reach, const btVector3& boxMin,
                                           const btVector3& boxMax);

    ConvexMeshContact(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh,
                      const btManifoldResult& result);
    ~ConvexMeshContact();
    ConvexMeshContact(const ConvexMeshContact&) = delete;
    ConvexMeshContact& operator=(const ConvexMeshContact&) = delete;

private:
    const btCollisionObjectWrapper& convex;
    const btCollisionObjectWrapper& mesh;
    const btManifoldResult& result;
    const ConvexMeshContact* outer;
};

} // namespace engine::bullet
