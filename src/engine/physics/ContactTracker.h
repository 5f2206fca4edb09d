#pragma once

#include "engine/core/Object.h"
#include "engine/physics/Collision.h"

#include <map>
#include <utility>
#include <vector>

class btDispatcher;

namespace engine {

class Collider;

// Follows which colliders touch from step to step and tells the listeners on their objects: enter and exit once per
// pair, stay every step in between. Pairs are kept by instance id, so the order of events only depends on the
// order the scene was built in.
class ContactTracker {
public:
    // Reads the contacts Bullet found in the step just taken; the events wait for Dispatch.
    void Collect(btDispatcher& dispatcher);
    // Delivers the collected events. Listeners may change or destroy anything: an event whose pair has changed in
    // the meantime (a collider left, the pair ended or began again) is dropped.
    void Dispatch();
    // The collider leaves the world: the other side of each of its contacts hears the exit at once, unless the
    // collider is already being torn down.
    void Forget(Collider& collider, bool tellOthers);
    // Wakes the bodies touching the collider: it changed, and Bullet would leave a sleeping body resting on it.
    void WakeTouching(const Collider& collider) const;

private:
    using Key = std::pair<int, int>;
    enum class Phase { Enter, Stay, Exit };

    // The two colliders of a pair, a with the lower instance id.
    struct Touch {
        Ref<Collider> a;
        Ref<Collider> b;
        bool trigger = false;
    };
    // What a pair did in a step, as collider a sees it.
    struct Event {
        Phase phase = Phase::Enter;
        Key key;
        Touch touch;
        std::vector<ContactPoint> points;
        Vector3 impulse;
        Vector3 relativeVelocity;
    };

    bool StillValid(const Event& event) const;
    // A collider's body velocity when the step began (zero for static colliders).
    static Vector3 StepStartVelocity(const Collider& collider);
    static void Deliver(const Event& event, bool toA);

    std::map<Key, Touch> touching;
    std::vector<Event> pending;
};

} // namespace engine
