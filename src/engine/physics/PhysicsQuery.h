#pragma once

#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/StaticMeshScene.h"

#include <btBulletDynamicsCommon.h>

#include <array>
#include <optional>
#include <span>
#include <vector>

// The pieces the queries of Physics and RigidBody::SweepTest are made of (physics sources only).
namespace engine {

class RigidBody;

// Which colliders a query may hit.
struct QueryFilter {
    int layerMask = Physics::AllLayers;
    bool hitTriggers = true;
    const RigidBody* ignoreBody = nullptr; // a body does not hit itself
    std::uint32_t collidesWithLayers = 0;  // when set, only layers the collision matrix lets one of these meet

    static QueryFilter For(int layerMask, QueryTriggerInteraction triggers);
    // The quick test on a broadphase candidate.
    bool AcceptsObject(const btCollisionObject* object) const;
    bool Accepts(const Collider& collider) const;
};

// Whether rays meet the object in the static mesh scene rather than through Bullet.
bool InMeshScene(const btCollisionObject* object);

// A checked cast: a unit direction and the length to cast over; nothing when the cast cannot hit anything.
struct CastSetup {
    btVector3 from;
    btVector3 direction;
    float length = 0.0f;
};
std::optional<CastSetup> PrepareCast(const Vector3& origin, const Vector3& direction, float maxDistance);
// PrepareCast for each ray with its distance (none for a ray past the distances given), the world readied for queries
// and its bounds read once.
void PrepareCasts(std::span<const Ray> rays, std::span<const float> maxDistances,
                  std::vector<std::optional<CastSetup>>& casts);

// Ray hits kept in the caller's slots, without allocating: with one slot the nearest hit; with more, each collider's
// nearest, up to that many colliders, nearest first (ties by collider instance id).
class RayCallback : public btCollisionWorld::RayResultCallback {
public:
    // Written whole before it is read: the slots hold Count() of them, and a cast need not clear the rest.
    struct Found {
        Collider* collider;
        float fraction;
        btVector3 normal;
        int triangle;
    };

    RayCallback(const QueryFilter& filter, Found* slots, int capacity);
    // Objects of the static mesh scene are left to it.
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) override;
    // A hit on an accepted collider, found by Bullet or the static mesh scene.
    void Offer(const Found& hit);
    const QueryFilter& Filter() const { return filter; }
    bool NearestOnly() const { return capacity == 1; }
    int Count() const { return count; }

private:
    void Keep(const Found& hit);

    QueryFilter filter;
    Found* slots;
    int capacity;
    int count = 0;
};

RaycastHit MakeHit(Collider& collider, const btVector3& point, const btVector3& normal, float distance, int triangle);

// The hits of a prepared cast written to results as Physics::Raycast gives them: walk(from, to, callback) puts the
// segment to every collider that it may hit.
template <typename Walk>
int CastRay(const CastSetup& cast, const QueryFilter& filter, RaycastHit* results, int capacity, const Walk& walk) {
    const btVector3 to = cast.from + cast.direction * cast.length;
    // Most casts want a hit or three: those slots live on the stack.
    std::array<RayCallback::Found, 8> onStack;
    std::vector<RayCallback::Found> many;
    RayCallback::Found* slots = onStack.data();
    if (capacity > static_cast<int>(onStack.size())) {
        many.resize(static_cast<std::size_t>(capacity));
        slots = many.data();
    }
    RayCallback callback(filter, slots, capacity);
    PhysicsWorld::Instance()->StaticMeshes().Cast(cast.from, cast.direction, cast.length, callback);
    walk(cast.from, to, callback);
    for (int i = 0; i < callback.Count(); ++i) {
        const RayCallback::Found& found = slots[i];
        results[i] = MakeHit(*found.collider, cast.from.lerp(to, found.fraction), found.normal,
                             found.fraction * cast.length, found.triangle);
    }
    return callback.Count();
}

// The nearest hit of a swept convex shape. Only surfaces the shape moves towards count: what it merely touches at
// the start (the ground under a body sweeping sideways) does not stop it.
class SweepCallback : public btCollisionWorld::ConvexResultCallback {
public:
    SweepCallback(const QueryFilter& filter, const btVector3& direction) : filter(filter), direction(direction) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override;
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) override;

    Collider* collider = nullptr;
    btVector3 point;
    btVector3 normal;
    int triangle = -1;

private:
    QueryFilter filter;
    btVector3 direction;
};

// The colliders a probe shape overlaps, each once, in the order Bullet finds them.
std::vector<Collider*> Overlapping(const btCollisionShape& shape, const btTransform& where, const QueryFilter& filter);

} // namespace engine
