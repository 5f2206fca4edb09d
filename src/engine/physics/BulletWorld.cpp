#include "engine/physics/BulletWorld.h"

#include <algorithm>

namespace engine::bullet {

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
        if ((m_forceUpdateAllAabbs || object.isActive()) && !Restage(object)) {
            UpdateBounds(object);
        }
    }
}

bool BulletWorld::Restage(btCollisionObject& object) {
    auto* proxy = static_cast<btDbvtProxy*>(object.getBroadphaseHandle());
    const auto index = static_cast<std::size_t>(object.getWorldArrayIndex());
    if (!object.isStaticObject() || !proxy || index >= updated.size()) {
        return false;
    }
    Updated& last = updated[index];
    if (last.proxy != proxy->m_uniqueId || last.revision != object.getUpdateRevisionInternal() ||
        proxy->stage == btDbvtBroadphase::STAGECOUNT) {
        return false;
    }
    // Out of its stage's list (links[0] leads towards the list's head, links[1] away from it)...
    if (proxy->links[0]) {
        proxy->links[0]->links[1] = proxy->links[1];
    } else {
        broadphase.m_stageRoots[proxy->stage] = proxy->links[1];
    }
    if (proxy->links[1]) {
        proxy->links[1]->links[0] = proxy->links[0];
    }
    // ...and in at the head of the current one's.
    btDbvtProxy*& head = broadphase.m_stageRoots[broadphase.m_stageCurrent];
    proxy->links[0] = nullptr;
    proxy->links[1] = head;
    if (head) {
        head->links[0] = proxy;
    }
    head = proxy;
    proxy->stage = broadphase.m_stageCurrent;
    last.pass = broadphase.m_pid;
    return true;
}

void BulletWorld::UpdateBounds(btCollisionObject& object) {
    updateSingleAabb(&object);
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    if (!object.isStaticObject() || !proxy) {
        return;
    }
    const auto index = static_cast<std::size_t>(object.getWorldArrayIndex());
    if (index >= updated.size()) {
        updated.resize(index + 1);
    }
    updated[index] = {proxy->m_uniqueId, broadphase.m_pid, object.getUpdateRevisionInternal()};
}

bool BulletWorld::UpToDate(const btCollisionObject& object) const {
    const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
    const auto index = static_cast<std::size_t>(object.getWorldArrayIndex());
    if (!object.isStaticObject() || !proxy || index >= updated.size()) {
        return false;
    }
    const Updated& last = updated[index];
    return last.proxy == proxy->m_uniqueId && last.pass == broadphase.m_pid &&
           last.revision == object.getUpdateRevisionInternal();
}

void BulletWorld::updateAabbs() {
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
        btCollisionObject& object = *m_collisionObjects[i];
        if ((m_forceUpdateAllAabbs || object.isActive()) && !(stepping && UpToDate(object))) {
            updateSingleAabb(&object);
        }
    }
}

void BulletWorld::createPredictiveContacts(btScalar timeStep) {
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
    releasePredictiveContacts();
    std::for_each(bodies, bodies + count, [](btRigidBody* body) { body->setHitFraction(1); });
}

} // namespace engine::bullet
