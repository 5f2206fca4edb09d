/*
 * Runs a Bullet world one step at a time and spares the box work whose outcome is already known.
 * Step calls into Bullet, which calls back updateAabbs and createPredictiveContacts, then walks
 * the objects itself, trying Restage before UpdateBounds. The records in updated tie this
 * together: UpdateBounds writes them, Restage renews their pass, and UpToDate reads them during
 * the next step. Stage lists and counters of the broadphase are edited directly here, so they must
 * be left as btDbvtBroadphase itself would leave them.
 */
#include "engine/physics/BulletWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btPersistentManifold.h>

#include <algorithm>
#include <bit>
#include <cstdint>

namespace engine::bullet {

namespace {

// Whether the two transforms hold the same numbers, bit for bit: a zero of the other sign counts as a change.
bool SameBits(const btTransform& a, const btTransform& b) {
    // Comparing the floats as integers makes a NaN equal to the same NaN, which == would not. The
    // cast compiles only while btScalar is 32 bits wide.
    const auto same = [](const btVector3& u, const btVector3& v) {
        for (int axis = 0; axis < 3; ++axis) {
            if (std::bit_cast<std::uint32_t>(u[axis]) != std::bit_cast<std::uint32_t>(v[axis])) {
                return false;
            }
        }
        return true;
    };
    return same(a.getOrigin(), b.getOrigin()) && same(a.getBasis()[0], b.getBasis()[0]) &&
           same(a.getBasis()[1], b.getBasis()[1]) && same(a.getBasis()[2], b.getBasis()[2]);
}

} // namespace

BulletWorld::BulletWorld(btCollisionDispatcher& dispatcher, btDbvtBroadphase& broadphase, btConstraintSolver& solver,
                         btCollisionConfiguration& configuration)
    : btDiscreteDynamicsWorld(&dispatcher, &broadphase, &solver, &configuration), broadphase(broadphase) {}

void BulletWorld::Step(btScalar deltaTime) {
    stepping = true;
    stepSimulation(deltaTime, 0, deltaTime);
    stepping = false;
    // Bullet leaves the boxes where the step began.
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject& object = *m_collisionObjects[i];
        // Restage goes first because it succeeds only when the stored box still holds; otherwise
        // the full update runs and renews a static object's record.
        if ((m_forceUpdateAllAabbs || object.isActive()) && !Restage(object)) {
            UpdateBounds(object);
        }
    }
}

bool BulletWorld::Restage(btCollisionObject& object) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    // An object outside the world has index -1, which the cast turns into the largest size_t, so
    // the range test rejects it.
    const auto index = static_cast<std::size_t>(object.getWorldArrayIndex());
    if (!object.isStaticObject() || !proxy || index >= updated.size()) {
        return false;
    }
    Updated& last = updated[index];
    // World indices are reused after removals, so the proxy's id shows whether the record is this
    // object's. An older pass is expected here and is renewed below. A proxy in the fixed tree
    // (STAGECOUNT) is left to setAabb.
    if (last.proxy != proxy->m_uniqueId || last.revision != object.getUpdateRevisionInternal() ||
        proxy->stage == btDbvtBroadphase::STAGECOUNT) {
        return false;
    }
    ToCurrentStage(*proxy);
    last.pass = broadphase.m_pid;
    return true;
}

void BulletWorld::ToCurrentStage(btDbvtProxy& proxy) {
    // links[0] leads towards the list's head, links[1] away from it.
    if (proxy.links[0]) {
        proxy.links[0]->links[1] = proxy.links[1];
    } else {
        broadphase.m_stageRoots[proxy.stage] = proxy.links[1];
    }
    if (proxy.links[1]) {
        proxy.links[1]->links[0] = proxy.links[0];
    }
    // Read only after the unlinking above: the proxy may have headed this same list, and would
    // otherwise be linked to itself.
    btDbvtProxy*& head = broadphase.m_stageRoots[broadphase.m_stageCurrent];
    proxy.links[0] = nullptr;
    proxy.links[1] = head;
    if (head) {
        head->links[0] = &proxy;
    }
    head = &proxy;
    proxy.stage = broadphase.m_stageCurrent;
}

bool BulletWorld::MoveWithinLeaf(btDbvtProxy& proxy, const btVector3& min, const btVector3& max) {
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT) {
        return false;
    }
    const btDbvtVolume box = btDbvtVolume::FromMM(min, max);
    // A box that holds no number fails the first test, so both ways of testing the overlap agree on it.
    if (!proxy.leaf->volume.Contain(box) || !Intersect(proxy.leaf->volume, box)) {
        return false;
    }
    ++broadphase.m_updates_call;
    // The leaf keeps its wider volume: one spanning 0 to 10 on an axis stays so for a box of 2 to
    // 5, and only the proxy's own limits become 2 and 5.
    proxy.m_aabbMin = min;
    proxy.m_aabbMax = max;
    ToCurrentStage(proxy);
    return true;
}

void BulletWorld::UpdateSingleBounds(btCollisionObject& object) {
    const btCollisionShape& shape = *object.getCollisionShape();
    const btVector3 threshold(gContactBreakingThreshold, gContactBreakingThreshold, gContactBreakingThreshold);
    btVector3 min, max;
    shape.getAabb(object.getWorldTransform(), min, max);
    min -= threshold;
    max += threshold;
    if (getDispatchInfo().m_useContinuous && object.getInternalType() == btCollisionObject::CO_RIGID_BODY &&
        !object.isStaticOrKinematicObject() &&
        !SameBits(object.getInterpolationWorldTransform(), object.getWorldTransform())) {
        btVector3 predictedMin, predictedMax;
        shape.getAabb(object.getInterpolationWorldTransform(), predictedMin, predictedMax);
        predictedMin -= threshold;
        predictedMax += threshold;
        min.setMin(predictedMin);
        max.setMax(predictedMax);
    }
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    // The negated less-than also catches a box with NaN in it, since comparisons with NaN are
    // false. The limit is on the squared diagonal, so 1e12 means a million units.
    if (!object.isStaticObject() && !((max - min).length2() < btScalar(1e12))) {
        updateSingleAabb(&object); // which takes a body with such a box out of the simulation
    } else if (!MoveWithinLeaf(*proxy, min, max)) {
        broadphase.setAabb(proxy, min, max, m_dispatcher1);
    }
}

void BulletWorld::UpdateBounds(btCollisionObject& object) {
    UpdateSingleBounds(object);
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!object.isStaticObject() || !proxy) {
        return;
    }
    const auto index = static_cast<std::size_t>(object.getWorldArrayIndex());
    if (index >= updated.size()) {
        updated.resize(index + 1);
    }
    // Written after the box is set, so a later match means the proxy holds the box for this
    // revision. Other slots added by the resize keep proxy -1 and match nothing.
    updated[index] = {proxy->m_uniqueId, broadphase.m_pid, object.getUpdateRevisionInternal()};
}

bool BulletWorld::UpToDate(const btCollisionObject& object) const {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    const auto index = static_cast<std::size_t>(object.getWorldArrayIndex());
    if (!object.isStaticObject() || !proxy || index >= updated.size()) {
        return false;
    }
    const Updated& last = updated[index];
    // The pass must match as well: once the broadphase has moved on to another pass, the proxy
    // still has to be put into the current stage's list.
    return last.proxy == proxy->m_uniqueId && last.pass == broadphase.m_pid &&
           last.revision == object.getUpdateRevisionInternal();
}

void BulletWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject& object = *m_collisionObjects[i];
        if ((m_forceUpdateAllAabbs || object.isActive()) && !(stepping && UpToDate(object))) {
            UpdateSingleBounds(object);
        }
    }
}

void BulletWorld::createPredictiveContacts(btScalar timeStep) {
    // An empty array has no element 0 to point at; with null and a count of 0, neither walk below
    // reads anything.
    btRigidBody* const* const bodies = m_nonStaticRigidBodies.size() > 0 ? &m_nonStaticRigidBodies[0] : nullptr;
    const int count = m_nonStaticRigidBodies.size();
    const bool anyPredicted =
        getDispatchInfo().m_useContinuous && std::any_of(bodies, bodies + count, [](const btRigidBody* body) {
            return body->getCcdSquareMotionThreshold() != btScalar(0);
        });
    if (anyPredicted) {
        btDiscreteDynamicsWorld::createPredictiveContacts(timeStep);
        return;
    }
    // Contacts predicted in an earlier step would linger without this.
    releasePredictiveContacts();
    std::for_each(bodies, bodies + count, [](btRigidBody* body) { body->setHitFraction(1); });
}

} // namespace engine::bullet
