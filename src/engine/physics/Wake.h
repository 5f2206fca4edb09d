#pragma once

#include <btBulletDynamicsCommon.h>

#include <bit>
#include <cstdint>

// Waking Bullet's objects (physics sources only).
namespace engine::bullet {

// What Bullet's activate() does: a dynamic object is awake again and starts over towards sleep. An object already awake
// that has not started towards sleep is left as it is, without the call: a car's body takes many forces a step.
inline void Wake(const btCollisionObject& object) {
    if (object.getActivationState() != ACTIVE_TAG || std::bit_cast<std::uint32_t>(object.getDeactivationTime()) != 0) {
        object.activate();
    }
}

} // namespace engine::bullet
