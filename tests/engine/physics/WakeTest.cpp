#include "engine/physics/Wake.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>

namespace {

// A body in each state Bullet knows, some on their way to sleep, woken the engine's way and Bullet's: each ends as
// Bullet's own call leaves it.
TEST(WakeTest, WakesAsBulletsOwnCallDoes) {
    struct Start {
        int state;
        btScalar deactivationTime;
        int flags;
    };
    const Start starts[] = {
        {ACTIVE_TAG, 0, 0},
        {ACTIVE_TAG, 0.4f, 0},
        {ACTIVE_TAG, -0.0f, 0},
        {ISLAND_SLEEPING, 2, 0},
        {WANTS_DEACTIVATION, 0.6f, 0},
        {DISABLE_DEACTIVATION, 0.3f, 0},
        {DISABLE_SIMULATION, 0, 0},
        {ISLAND_SLEEPING, 1, btCollisionObject::CF_KINEMATIC_OBJECT},
        {WANTS_DEACTIVATION, 1, btCollisionObject::CF_STATIC_OBJECT},
    };
    for (const Start& start : starts) {
        btCollisionObject ours;
        btCollisionObject bullets;
        for (btCollisionObject* object : {&ours, &bullets}) {
            object->setCollisionFlags(start.flags);
            object->forceActivationState(start.state);
            object->setDeactivationTime(start.deactivationTime);
        }
        engine::bullet::Wake(ours);
        bullets.activate();
        EXPECT_EQ(ours.getActivationState(), bullets.getActivationState()) << "state " << start.state;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(ours.getDeactivationTime()),
                  std::bit_cast<std::uint32_t>(bullets.getDeactivationTime()))
            << "state " << start.state << ", time " << start.deactivationTime;
    }
}

} // namespace
