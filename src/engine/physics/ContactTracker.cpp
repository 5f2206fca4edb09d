/*
 * Turns Bullet's contact manifolds into enter, stay and exit events for pairs of colliders and
 * hands them to the listeners on both sides. Collect compares the pairs touching now with those
 * kept in touching, replaces that map and leaves the events in pending, which Dispatch later
 * empties, offering each event to one side and then the other. Forget drops a collider's pairs at
 * once, outside that cycle. Because callbacks may change the world, each delivery is first checked
 * against touching.
 */
#include "engine/physics/ContactTracker.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/ICollisionListener.h"
#include "engine/physics/ITriggerListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <exception>

namespace engine {

namespace {

using bullet::FromBt;

// Calls visit on every component of the collider's object, and of its body's object, that implements Listener.
// Components are taken up front and checked for life before each call, since a listener may destroy anything.
template <typename Listener, typename Visit> void ForEachListener(Collider& self, Visit visit) {
    std::vector<Ref<SceneObject>> objects{&self.GetSceneObject()};
    // The body's object is added only when it is a different one, so that a listener on a shared
    // object is not called twice.
    if (RigidBody* body = self.AttachedRigidBody(); body && &body->GetSceneObject() != &self.GetSceneObject()) {
        objects.emplace_back(&body->GetSceneObject());
    }
    for (const Ref<SceneObject>& object : objects) {
        if (!object) {
            continue;
        }
        std::vector<Ref<Component>> components;
        for (const auto& component : object->Components()) {
            components.emplace_back(component.get());
        }
        for (const Ref<Component>& component : components) {
            auto* listener = dynamic_cast<Listener*>(component.Get());
            if (!listener) {
                continue;
            }
            // A callback that throws is logged here, so that the listeners after it still get the
            // event.
            try {
                visit(*listener);
            } catch (const std::exception& error) {
                Log::Error("A contact callback on '{}' failed: {}", object->Name(), error.what());
            } catch (...) {
                Log::Error("A contact callback on '{}' failed", object->Name());
            }
        }
    }
}

// A collider without a body counts as not awake, so a sleeping body resting on a static collider
// produces no stay events.
bool Awake(const Collider& collider) {
    const RigidBody* body = collider.AttachedRigidBody();
    return body && !body->IsSleeping();
}

} // namespace

void ContactTracker::Collect(btDispatcher& dispatcher) {
    std::map<Key, Touch> now;
    // Holds positions in events rather than pointers, since the vector may move its elements as it
    // grows. The positions are good only until erase_if shifts them.
    std::map<Key, std::size_t> eventOf;
    std::vector<Event> events;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        const btPersistentManifold& manifold = *dispatcher.getManifoldByIndexInternal(i);
        if (manifold.getNumContacts() == 0) {
            continue;
        }
        const btManifoldPoint& first = manifold.getContactPoint(0);
        Collider* collider0 = PhysicsHandle::ColliderOf(*manifold.getBody0(), first.m_index0);
        Collider* collider1 = PhysicsHandle::ColliderOf(*manifold.getBody1(), first.m_index1);
        bool touches = false;
        // Bullet also keeps points of shapes that are near but still apart, so at least one point
        // must be closer than ContactOffset.
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            touches = touches || manifold.getContactPoint(j).getDistance() < PhysicsWorld::ContactOffset;
        }
        if (!collider0 || !collider1 || collider0 == collider1 || !touches) {
            continue;
        }
        // Bullet's normal points from body 1 towards body 0; events are kept as the lower id sees them.
        const bool swapped = collider1->GetInstanceID() < collider0->GetInstanceID();
        // Ordering by id gives a pair one key whichever body Bullet lists first: ids 7 and 4
        // become key (4, 7), and the normal is then turned to match.
        Collider& a = swapped ? *collider1 : *collider0;
        Collider& b = swapped ? *collider0 : *collider1;
        const Key key{a.GetInstanceID(), b.GetInstanceID()};
        const Touch touch{&a, &b, a.IsTrigger() || b.IsTrigger()};
        now[key] = touch;
        // Several manifolds may belong to one pair; the first makes the event, and later ones add
        // their points and impulses to it.
        auto [slot, added] = eventOf.try_emplace(key, events.size());
        if (added) {
            Event& event = events.emplace_back();
            event.phase = touching.contains(key) ? Phase::Stay : Phase::Enter;
            event.key = key;
            event.touch = touch;
            event.relativeVelocity = StepStartVelocity(b) - StepStartVelocity(a);
        }
        if (touch.trigger) {
            continue;
        }
        Event& event = events[slot->second];
        for (int j = 0; j < manifold.getNumContacts(); ++j) {
            const btManifoldPoint& point = manifold.getContactPoint(j);
            const Vector3 normal = swapped ? -FromBt(point.m_normalWorldOnB) : FromBt(point.m_normalWorldOnB);
            // The point is midway between the two surfaces. The colliders stay null until Deliver
            // knows which side is receiving.
            event.points.push_back({(FromBt(point.m_positionWorldOnA) + FromBt(point.m_positionWorldOnB)) * 0.5f,
                                    normal, point.getDistance(), nullptr, nullptr});
            // Adds up the impulses along the normals: two points of 3 each with normal (0, 1, 0)
            // give (0, 6, 0).
            event.impulse += normal * point.getAppliedImpulse();
        }
    }
    // Triggers have no stay; a resting contact of sleeping bodies stays silent until one wakes.
    std::erase_if(events, [](const Event& event) {
        return event.phase == Phase::Stay &&
               (event.touch.trigger || (!Awake(*event.touch.a) && !Awake(*event.touch.b)));
    });
    for (const auto& [key, touch] : touching) {
        if (!now.contains(key)) {
            events.push_back({Phase::Exit, key, touch, {}, {}, {}});
        }
    }
    // Replaced only now, since both the choice of enter or stay and the search for exits need the
    // previous pairs. Assigning pending discards events not yet dispatched, so Dispatch belongs
    // between two calls of Collect.
    touching = std::move(now);
    pending = std::move(events);
}

Vector3 ContactTracker::StepStartVelocity(const Collider& collider) {
    const RigidBody* body = collider.AttachedRigidBody();
    return body ? body->stepStartVelocity : Vector3::Zero();
}

bool ContactTracker::StillValid(const Event& event) const {
    if (!event.touch.a || !event.touch.b) {
        return false;
    }
    // An enter or stay needs its pair still touching, an exit needs it gone. If the first side's
    // callback makes Forget drop the pair, the second side does not get the enter.
    return touching.contains(event.key) == (event.phase != Phase::Exit);
}

void ContactTracker::Deliver(const Event& event, bool toA) {
    Collider& self = toA ? *event.touch.a : *event.touch.b;
    Collider& other = toA ? *event.touch.b : *event.touch.a;
    if (event.touch.trigger) {
        ForEachListener<ITriggerListener>(self, [&](ITriggerListener& listener) {
            // Anything but an enter is an exit here, because Collect removes the stays of
            // triggers.
            event.phase == Phase::Enter ? listener.OnTriggerEnter(other) : listener.OnTriggerExit(other);
        });
        return;
    }
    // Events are stored as side a sees them, so b gets the vectors negated: a normal of (0, 1, 0)
    // reaches it as (0, -1, 0). The separation is the same for both.
    const float sign = toA ? 1.0f : -1.0f;
    Collision collision;
    collision.collider = &other;
    collision.rigidBody = other.AttachedRigidBody();
    collision.sceneObject = &other.GetSceneObject();
    collision.transform = collision.rigidBody ? &collision.rigidBody->GetTransform() : &other.GetTransform();
    collision.thisCollider = &self;
    for (const ContactPoint& point : event.points) {
        collision.contacts.push_back({point.point, point.normal * sign, point.separation, &self, &other});
    }
    collision.impulse = event.impulse * sign;
    collision.relativeVelocity = event.relativeVelocity * sign;
    ForEachListener<ICollisionListener>(self, [&](ICollisionListener& listener) {
        switch (event.phase) {
        case Phase::Enter:
            listener.OnCollisionEnter(collision);
            break;
        case Phase::Stay:
            listener.OnCollisionStay(collision);
            break;
        case Phase::Exit:
            listener.OnCollisionExit(collision);
            break;
        }
    });
}

void ContactTracker::Dispatch() {
    // Taking the events out first leaves pending empty and free to be refilled, without disturbing
    // this walk, if a callback leads back here.
    for (const Event& event : std::exchange(pending, {})) {
        for (bool toA : {true, false}) {
            // Each delivery may change the world; look again before the next.
            if (StillValid(event)) {
                Deliver(event, toA);
            }
        }
    }
}

void ContactTracker::Forget(Collider& collider, bool tellOthers) {
    // All the pairs are erased before anything is delivered: a callback may change touching, which
    // would upset the walk over it, and StillValid accepts an exit only once its pair is gone.
    std::vector<Event> exits;
    for (auto it = touching.begin(); it != touching.end();) {
        if (it->second.a == &collider || it->second.b == &collider) {
            exits.push_back({Phase::Exit, it->first, it->second, {}, {}, {}});
            it = touching.erase(it);
        } else {
            ++it;
        }
    }
    for (const Event& exit : exits) {
        // The leaving side is being disabled or destroyed; only the other side is told.
        if (tellOthers && StillValid(exit)) {
            // The flag is true when the leaving collider is b, which makes a the side that is
            // told, and the other way round.
            Deliver(exit, exit.touch.b == &collider);
        }
    }
}

void ContactTracker::WakeTouching(const Collider& collider) const {
    for (const auto& [key, touch] : touching) {
        for (const Ref<Collider>& side : {touch.a, touch.b}) {
            if (RigidBody* body = side ? side->AttachedRigidBody() : nullptr; body && side.Get() != &collider) {
                body->WakeUp();
            }
        }
    }
}

} // namespace engine
