#include "engine/physics/BulletWorld.h"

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
        if (m_forceUpdateAllAabbs || object.isActive()) {
            UpdateBounds(object);
        }
    }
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

} // namespace engine::bullet
