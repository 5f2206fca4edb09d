#pragma once

#include <btBulletDynamicsCommon.h>

// How the dispatcher makes a collision algorithm of this system (physics sources only).
namespace engine::bullet {

// Makes the algorithm for a pair in the dispatcher's pool, as Bullet's own create functions do.
template <typename Algorithm> struct PooledCreateFunc final : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& info,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override {
        void* room = info.m_dispatcher1->allocateCollisionAlgorithm(sizeof(Algorithm));
        return new (room) Algorithm(info, body0, body1);
    }
};

} // namespace engine::bullet
