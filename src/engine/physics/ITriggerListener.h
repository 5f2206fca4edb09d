#pragma once

namespace engine {

class Collider;

// Implemented by components that want to know when colliders enter and leave a trigger. Both sides are told: the
// trigger's objects about the other collider, the other collider's objects about the trigger. Delivered as for
// ICollisionListener.
class ITriggerListener {
public:
    virtual ~ITriggerListener() = default;
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
};

} // namespace engine
