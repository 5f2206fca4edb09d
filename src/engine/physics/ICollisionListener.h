#pragma once

#include "engine/physics/Collision.h"

namespace engine {

// Implemented by components that want their object's contacts. They are told about contacts of colliders on their
// own object and, on a body's object, of every collider of the body. As the engine does for such messages, the
// component is told even while disabled, so it can enable itself in response.
class ICollisionListener {
public:
    virtual ~ICollisionListener() = default;
    // The first step the two colliders touch.
    virtual void OnCollisionEnter(const Collision& collision) { (void)collision; }
    // Every later step while they touch (not while both bodies sleep).
    virtual void OnCollisionStay(const Collision& collision) { (void)collision; }
    // The first step they no longer touch, or at once when the other collider leaves the world.
    virtual void OnCollisionExit(const Collision& collision) { (void)collision; }
};

} // namespace engine
