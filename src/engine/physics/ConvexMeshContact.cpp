/*
 * Takes over Bullet's test of a capsule, sphere or box against a triangle mesh. An Algorithm first
 * asks the mesh whether the shape is clear of its triangles; if so the manifold is just refreshed,
 * and if not Bullet's own test runs with a ConvexMeshContact on the stack. A per-thread pointer
 * leads to that object, so that During can find it and Near can turn its shape into mesh space for
 * the walk. ClearManifold and AnswerClear offer the same short way to a caller holding an
 * algorithm.
 */
#include "engine/physics/ConvexMeshContact.h"

#include "engine/physics/ConvexCore.h"
#include "engine/physics/LargestCoordinate.h"
#include "engine/physics/PooledCreateFunc.h"
#include "engine/physics/TriangleMeshShape.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <typeinfo>

namespace engine::bullet {

namespace {

// The innermost test running on this thread, null between tests. Being per thread, it keeps tests
// on other threads from showing up in this one's walks.
thread_local const ConvexMeshContact* running = nullptr;

// Bullet's algorithm with the test it runs made known to the mesh's walk; no state of its own, so that it takes
// Bullet's room in the dispatcher's pool.
template <bool Swapped> class Algorithm final : public btConvexConcaveCollisionAlgorithm {
public:
    Algorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
              const btCollisionObjectWrapper* body1)
        : btConvexConcaveCollisionAlgorithm(info, body0, body1, Swapped) {}

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        const btCollisionObjectWrapper& convex = Swapped ? *body1 : *body0;
        const btCollisionObjectWrapper& mesh = Swapped ? *body0 : *body1;
        const btCollisionShape& shape = *convex.getCollisionShape();
        btVector3 min;
        btVector3 max;
        shape.getAabb(convex.getWorldTransform(), min, max);
        btPersistentManifold* manifold = Manifold();
        // Old contact points do not rule out the short way here, since AnswerClear refreshes them.
        // Without exactly one manifold the full test runs.
        if (manifold &&
            ConvexMeshContact::KnownClear(shape, convex.getWorldTransform(), min, max, mesh, *result, *manifold)) {
            ConvexMeshContact::AnswerClear(*manifold, *convex.getCollisionObject(), *mesh.getCollisionObject(),
                                           *result);
            return;
        }
        // Has to be a named local: it must live through the call below, as its destructor puts the
        // former test back.
        const ConvexMeshContact contact(convex, mesh, *result);
        btConvexConcaveCollisionAlgorithm::processCollision(body0, body1, info, result);
    }

    // The manifold Bullet's test puts the contacts in.
    btPersistentManifold* Manifold();
};

template <bool Swapped> btPersistentManifold* Algorithm<Swapped>::Manifold() {
    // Kept per thread so that its storage is used again. It is emptied first because
    // getAllContactManifolds appends.
    thread_local btManifoldArray manifolds;
    manifolds.resize(0);
    getAllContactManifolds(manifolds);
    return manifolds.size() == 1 ? manifolds[0] : nullptr;
}

static_assert(sizeof(Algorithm<false>) == sizeof(btConvexConcaveCollisionAlgorithm));
static_assert(sizeof(Algorithm<true>) == sizeof(btConvexConcaveCollisionAlgorithm));

bool IsIdentity(const btTransform& transform) {
    const btMatrix3x3& basis = transform.getBasis();
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Compared without tolerance: a mesh turned by a hair counts as turned. A -0 passes as
            // 0, a NaN fails.
            if (basis[row][column] != (row == column ? btScalar(1) : btScalar(0))) {
                return false;
            }
        }
    }
    return transform.getOrigin() == btVector3(0, 0, 0);
}

} // namespace

void ConvexMeshContact::Register(btCollisionDispatcher& dispatcher) {
    // Static because the dispatcher keeps bare pointers to them. It looks a pair up by its types
    // in order, so both orders are registered. Pairs that already have an algorithm keep it.
    static PooledCreateFunc<Algorithm<false>> convexFirst;
    static PooledCreateFunc<Algorithm<true>> meshFirst;
    for (const int convex : {CAPSULE_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE}) {
        dispatcher.registerCollisionCreateFunc(convex, TRIANGLE_MESH_SHAPE_PROXYTYPE, &convexFirst);
        dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, convex, &meshFirst);
    }
}

// outer takes the old value before the body overwrites running, so nested tests form a stack: if B
// starts while A runs, B saves A and its end brings A back. Tests must therefore end in reverse
// order on the thread that began them, and the wrappers and the result, held by reference, must
// outlive them.
ConvexMeshContact::ConvexMeshContact(const btCollisionObjectWrapper& convex, const btCollisionObjectWrapper& mesh,
                                     const btManifoldResult& result)
    : convex(convex), mesh(mesh), result(result), outer(running) {
    running = this;
}

ConvexMeshContact::~ConvexMeshContact() {
    running = outer;
}

// Bullet's test of each triangle first sees whether the convex shape lies on one side of the triangle's plane by more
// than the manifold's breaking threshold and the result's closest-point distance: it works the plane out from the
// corners turned into the world, and the shape's farthest point along it, and goes no further with the triangle when
// either side is clear. The grid makes the same test in the mesh's space with an allowance for the rounding of both.
const ConvexMeshContact* ConvexMeshContact::During(const btTriangleMeshShape& mesh, btTriangleCallback& callback) {
    const ConvexMeshContact* contact = running;
    // A walk of another mesh, or one with another callback such as a ray cast's, gets null. The
    // exact callback type matters because Near casts to it unchecked.
    if (!contact || contact->mesh.getCollisionShape() != &mesh ||
        typeid(callback) != typeid(btConvexTriangleCallback)) {
        return nullptr;
    }
    return contact;
}

bool ConvexMeshContact::KnownClear(const btCollisionShape& convex, const btTransform& place, const btVector3& boxMin,
                                   const btVector3& boxMax, const btCollisionObjectWrapper& mesh,
                                   const btManifoldResult& result, const btPersistentManifold& manifold) {
    const btCollisionShape& shape = *mesh.getCollisionShape();
    // False means not known to be clear, not touching. The last argument adds both limits: a
    // breaking threshold of 0.02 and a closest-point distance of 0.1 give 0.12.
    return typeid(shape) == typeid(TriangleMeshShape) &&
           static_cast<const TriangleMeshShape&>(shape).KnownClear(
               convex, place, boxMin, boxMax, mesh.getWorldTransform(), result.m_closestPointDistanceThreshold,
               manifold.getContactBreakingThreshold() + result.m_closestPointDistanceThreshold);
}

btPersistentManifold* ConvexMeshContact::ClearManifold(btCollisionAlgorithm& algorithm, const btCollisionShape& convex,
                                                       const btTransform& place, const btVector3& boxMin,
                                                       const btVector3& boxMax, const btCollisionObjectWrapper& mesh,
                                                       const btManifoldResult& result) {
    btPersistentManifold* manifold = nullptr;
    if (typeid(algorithm) == typeid(Algorithm<false>)) {
        manifold = static_cast<Algorithm<false>&>(algorithm).Manifold();
    } else if (typeid(algorithm) == typeid(Algorithm<true>)) {
        manifold = static_cast<Algorithm<true>&>(algorithm).Manifold();
    }
    // The null check must come first, as the other two conditions use the manifold.
    return manifold && manifold->getNumContacts() == 0 &&
                   KnownClear(convex, place, boxMin, boxMax, mesh, result, *manifold)
               ? manifold
               : nullptr;
}

void ConvexMeshContact::AnswerClear(btPersistentManifold& manifold, const btCollisionObject& convex,
                                    const btCollisionObject& mesh, btManifoldResult& result) {
    // The order matters: refreshContactPoints works on the manifold set here and compares its
    // first body with the result's to match transforms to sides. The convex shape goes first even
    // when the mesh is body 0.
    result.setPersistentManifold(&manifold);
    manifold.setBodies(&convex, &mesh);
    result.refreshContactPoints();
}

TriangleGrid::NearConvex ConvexMeshContact::Near(MeshFrame& frame, btTriangleCallback& callback,
                                                 const btVector3& boxMin, const btVector3& boxMax) const {
    return NearOf(
        *static_cast<const btConvexShape*>(convex.getCollisionShape()), convex.getWorldTransform(),
        frame.At(mesh.getWorldTransform(), *static_cast<const btTriangleMeshShape*>(mesh.getCollisionShape())),
        static_cast<const btConvexTriangleCallback&>(callback).m_manifoldPtr->getContactBreakingThreshold() +
            result.m_closestPointDistanceThreshold,
        boxMin, boxMax);
}

TriangleGrid::NearConvex ConvexMeshContact::NearOf(const btConvexShape& convex, const btTransform& place,
                                                   const MeshFrame& meshFrame, btScalar reach, const btVector3& boxMin,
                                                   const btVector3& boxMax) {
    const ConvexCore core = CoreOf(convex);
    TriangleGrid::NearConvex near;
    near.a = meshFrame.toMesh * (place * core.a);
    near.b = meshFrame.toMesh * (place * core.b);
    near.radius = core.radius;
    near.reach = reach;
    near.size = (boxMax - boxMin).length();
    // A generous bound on the shape's world coordinates: a largest origin coordinate of 100, a
    // segment 2 long and a radius of 0.5 give 102.5. The rounding then follows the larger of shape
    // and mesh.
    const btScalar shapeLargest = LargestCoordinate(place.getOrigin()) + (core.b - core.a).length() + core.radius;
    near.SetRounding(std::max(meshFrame.largest, shapeLargest), meshFrame.atOrigin);
    return near;
}

const ConvexMeshContact::MeshFrame& ConvexMeshContact::MeshFrame::At(const btTransform& meshPlace,
                                                                     const btTriangleMeshShape& mesh) {
    // Only the place is compared, so a frame must stay with one mesh. known makes the first call
    // work even for a mesh at the identity, which equals the initial place. The origin is compared
    // by coordinate because btVector3's == also looks at the unused fourth component.
    if (known && meshPlace.getBasis() == place.getBasis() && meshPlace.getOrigin().x() == place.getOrigin().x() &&
        meshPlace.getOrigin().y() == place.getOrigin().y() && meshPlace.getOrigin().z() == place.getOrigin().z()) {
        return *this;
    }
    known = true;
    place = meshPlace;
    toMesh = meshPlace.inverse();
    atOrigin = IsIdentity(meshPlace);
    const btScalar meshLargest =
        std::max(LargestCoordinate(mesh.getLocalAabbMin()), LargestCoordinate(mesh.getLocalAabbMax()));
    largest = meshLargest + LargestCoordinate(meshPlace.getOrigin());
    return *this;
}

} // namespace engine::bullet
