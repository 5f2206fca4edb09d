#include "engine/physics/CompoundMeshContact.h"

#include "engine/physics/ConvexMeshContact.h"
#include "engine/physics/PooledCreateFunc.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btManifoldResult.h>

#include <array>

namespace engine::bullet {

namespace {

// Bullet's algorithm, which first refreshes its children's manifolds, then walks the children, taking each whose box
// meets the other body's to its own test (making that test when the child has none yet), and last lets go of the
// tests of children whose boxes no longer meet it. When each child that has a test, or would be taken to one, meets
// the mesh's box, holds no point and is known clear of the triangles, the refresh finds no point, the walk comes to
// what each child's test does when clear, and nothing is let go: this test does just that. No state of its own, so
// that it takes Bullet's room in the dispatcher's pool.
template <bool Swapped> class Algorithm final : public btCompoundCollisionAlgorithm {
public:
    Algorithm(const btCollisionAlgorithmConstructionInfo& info, const btCollisionObjectWrapper* body0,
              const btCollisionObjectWrapper* body1)
        : btCompoundCollisionAlgorithm(info, body0, body1, Swapped) {}

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        if (!AnswerClear(Swapped ? *body1 : *body0, Swapped ? *body0 : *body1, *result)) {
            btCompoundCollisionAlgorithm::processCollision(body0, body1, info, result);
        }
    }

private:
    static constexpr int MaxChildren = 8;

    bool AnswerClear(const btCollisionObjectWrapper& compoundBody, const btCollisionObjectWrapper& mesh,
                     btManifoldResult& result);
};

template <bool Swapped>
bool Algorithm<Swapped>::AnswerClear(const btCollisionObjectWrapper& compoundBody, const btCollisionObjectWrapper& mesh,
                                     btManifoldResult& result) {
    const auto& compound = *static_cast<const btCompoundShape*>(compoundBody.getCollisionShape());
    const int children = m_childCollisionAlgorithms.size();
    if (compound.getUpdateRevision() != m_compoundShapeRevision || children == 0 || children > MaxChildren ||
        compound.getNumChildShapes() != children || compound.getDynamicAabbTree() ||
        result.m_closestPointDistanceThreshold != btScalar(0)) {
        return false;
    }
    // The children the walk takes to their tests, and those tests' manifolds.
    std::array<int, MaxChildren> taken{};
    std::array<btPersistentManifold*, MaxChildren> manifolds{};
    int count = 0;
    btVector3 meshMin;
    btVector3 meshMax;
    mesh.getCollisionShape()->getAabb(mesh.getWorldTransform(), meshMin, meshMax);
    for (int child = 0; child < children; ++child) {
        btCollisionAlgorithm* test = m_childCollisionAlgorithms[child];
        const btCollisionShape& shape = *compound.getChildShape(child);
        const bool collides =
            !gCompoundChildShapePairCallback || gCompoundChildShapePairCallback(mesh.getCollisionShape(), &shape);
        if (!test && !collides) {
            continue;
        }
        const btTransform place = compoundBody.getWorldTransform() * compound.getChildTransform(child);
        btVector3 min;
        btVector3 max;
        shape.getAabb(place, min, max);
        if (!TestAabbAgainstAabb2(min, max, meshMin, meshMax)) {
            if (test) {
                return false;
            }
            continue;
        }
        if (!test) {
            return false;
        }
        if (!collides) {
            continue;
        }
        btPersistentManifold* manifold = ConvexMeshContact::ClearManifold(*test, shape, place, min, max, mesh, result);
        if (!manifold) {
            return false;
        }
        taken[count] = child;
        manifolds[count] = manifold;
        ++count;
    }
    for (int i = 0; i < count; ++i) {
        if (result.getBody0Internal() == compoundBody.getCollisionObject()) {
            result.setShapeIdentifiersA(-1, taken[i]);
        } else {
            result.setShapeIdentifiersB(-1, taken[i]);
        }
        ConvexMeshContact::AnswerClear(*manifolds[i], *compoundBody.getCollisionObject(), *mesh.getCollisionObject(),
                                       result);
    }
    return true;
}

static_assert(sizeof(Algorithm<false>) == sizeof(btCompoundCollisionAlgorithm));
static_assert(sizeof(Algorithm<true>) == sizeof(btCompoundCollisionAlgorithm));

} // namespace

void CompoundMeshContact::Register(btCollisionDispatcher& dispatcher) {
    static PooledCreateFunc<Algorithm<false>> compoundFirst;
    static PooledCreateFunc<Algorithm<true>> meshFirst;
    dispatcher.registerCollisionCreateFunc(COMPOUND_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &compoundFirst);
    dispatcher.registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, COMPOUND_SHAPE_PROXYTYPE, &meshFirst);
}

} // namespace engine::bullet
