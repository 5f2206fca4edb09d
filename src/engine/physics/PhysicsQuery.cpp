/*
 * Turns ray, sweep and overlap questions into Bullet calls and maps what Bullet reports back to
 * colliders. A cast starts in PrepareCast or PrepareCasts, which check the input, bring the world
 * up to date and cut the length to what the world can contain. Bullet then asks a callback's
 * needsCollision about broadphase candidates and hands exact hits to addSingleResult, so
 * QueryFilter works twice: coarsely on the object, then on the one collider that was hit. The way
 * from object to collider is the PhysicsHandle in its user pointer; an object without one is not
 * hit. MakeHit puts a kept hit into the engine's form.
 */
#include "engine/physics/PhysicsQuery.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsHandle.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RigidBody.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>

namespace engine {

using bullet::FromBt;
using bullet::ToBt;

namespace {

const PhysicsHandle* HandleOf(const btCollisionObject* object) {
    return object ? static_cast<const PhysicsHandle*>(object->getUserPointer()) : nullptr;
}

// A triangle mesh reports the triangle; a compound reports the child, which is not the hit's business.
int TriangleOf(const btCollisionObject& object, const btCollisionWorld::LocalShapeInfo* info) {
    return info && object.getCollisionShape()->isConcave() ? info->m_triangleIndex : -1;
}

// For a compound Bullet stores the child's index in the triangle field, so this reads the same
// number as TriangleOf, but to pick the collider.
int ChildOf(const btCollisionWorld::LocalShapeInfo* info) {
    return info ? info->m_triangleIndex : -1;
}

// A sweep hit whose normal is this close to square to the motion only grazes (about half a degree).
constexpr float GrazingCosine = 0.01f;

} // namespace

// The world's trigger setting is read once, here; a filter kept for later does not follow a change
// of it. Without a world, UseGlobal leaves triggers out.
QueryFilter QueryFilter::For(int layerMask, QueryTriggerInteraction triggers) {
    QueryFilter filter;
    filter.layerMask = layerMask;
    const PhysicsWorld* world = PhysicsWorld::Instance();
    filter.hitTriggers = triggers == QueryTriggerInteraction::Collide ||
                         (triggers == QueryTriggerInteraction::UseGlobal && world && world->QueriesHitTriggers());
    return filter;
}

bool QueryFilter::AcceptsObject(const btCollisionObject* object) const {
    const PhysicsHandle* handle = HandleOf(object);
    // The handle of a body's trigger names the body as well, so ignoring a body drops its separate
    // trigger objects too.
    if (!handle || (!hitTriggers && handle->trigger) || (ignoreBody && handle->rigidBody == ignoreBody)) {
        return false;
    }
    // An object none of whose colliders is wanted is dropped before the costly exact test of its shapes. Layers are
    // read as they are now: a collider may change its layer between two queries of one stage.
    if (handle->collider) {
        return Accepts(*handle->collider);
    }
    // The handle names no collider, so this is a body's own object with one child per collider.
    // One wanted child lets the whole object through; hits on its other children are refused later
    // by Accepts. A shape that is not a compound has no children to ask and is refused.
    const btCollisionShape* shape = object->getCollisionShape();
    const int parts = shape->isCompound() ? static_cast<const btCompoundShape*>(shape)->getNumChildShapes() : 0;
    for (int child = 0; child < parts; ++child) {
        if (const Collider* collider = PhysicsHandle::ColliderOf(*object, child); collider && Accepts(*collider)) {
            return true;
        }
    }
    return false;
}

bool QueryFilter::Accepts(const Collider& collider) const {
    const int layer = collider.GetSceneObject().Layer();
    // The mask is a signed int; taken as unsigned, its top bit is a bit like the others.
    if ((static_cast<std::uint32_t>(layerMask) & LayerCollisionMatrix::Bits(layer)) == 0) {
        return false;
    }
    if (collider.IsTrigger() && !hitTriggers) {
        return false;
    }
    if (ignoreBody && collider.AttachedRigidBody() == ignoreBody) {
        return false;
    }
    // Zero means no such limit. The world is touched only when a limit is set, so a filter with
    // one needs a world.
    return collidesWithLayers == 0 ||
           PhysicsWorld::Instance()->LayerMatrix().AnyCollide(collidesWithLayers, LayerCollisionMatrix::Bits(layer));
}

namespace {

// A checked cast, its length from reach() once the ray is known to be one that can hit something.
template <typename Reach>
std::optional<CastSetup> Prepare(const PhysicsWorld* world, const Vector3& origin, const Vector3& direction,
                                 float maxDistance, const Reach& reach) {
    const Vector3 unit = direction.Normalized();
    // Written as a negation so that a NaN distance is refused too. An infinite distance passes,
    // and reach() cuts it down. These checks must come before reach(), which uses the world
    // without testing it.
    if (!world || !origin.IsFinite() || !direction.IsFinite() || unit == Vector3::Zero() || !(maxDistance > 0.0f)) {
        return std::nullopt;
    }
    const float length = reach();
    // An empty world gives a length of zero, so nothing is cast into it.
    if (!(length > 0.0f)) {
        return std::nullopt;
    }
    return CastSetup{ToBt(origin), ToBt(unit), length};
}

} // namespace

std::optional<CastSetup> PrepareCast(const Vector3& origin, const Vector3& direction, float maxDistance) {
    PhysicsWorld* world = PhysicsWorld::Instance();
    return Prepare(world, origin, direction, maxDistance, [&] {
        // Syncing comes first because it may move objects and with them the bounds that
        // QueryLength reads.
        world->PrepareQuery();
        return world->QueryLength(origin, maxDistance);
    });
}

void PrepareCasts(std::span<const Ray> rays, std::span<const float> maxDistances,
                  std::vector<std::optional<CastSetup>>& casts) {
    // One entry is added per ray, empty for a refused one, so that casts[i] belongs to rays[i].
    casts.clear();
    PhysicsWorld* world = PhysicsWorld::Instance();
    std::optional<PhysicsWorld::QueryBounds> bounds;
    for (std::size_t i = 0; i < rays.size(); ++i) {
        const Ray& ray = rays[i];
        // A missing distance becomes zero, which Prepare refuses.
        const float distance = i < maxDistances.size() ? maxDistances[i] : 0.0f;
        casts.push_back(Prepare(world, ray.origin, ray.direction, distance, [&] {
            // Done by the first ray that passes the checks; if none does, the world is neither
            // synced nor read.
            if (!bounds) {
                world->PrepareQuery();
                bounds = world->Bounds();
            }
            return PhysicsWorld::QueryLength(*bounds, ray.origin, distance);
        }));
    }
}

// The slots stay the caller's and must outlive the callback. Capacity must be at least one: when
// no slot is free, Keep looks at the last one kept.
RayCallback::RayCallback(const QueryFilter& filter, Found* slots, int capacity)
    : filter(filter), slots(slots), capacity(capacity) {
    // Meshes are one-sided; the exact convex test, not the faster approximate one.
    m_flags = btTriangleRaycastCallback::kF_FilterBackfaces | btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
}

bool InMeshScene(const btCollisionObject* object) {
    const PhysicsHandle* handle = HandleOf(object);
    return handle && handle->inMeshScene;
}

// CastRay has already put the ray to the static mesh scene, so its objects are skipped here or
// they would be hit twice. With one slot, that earlier hit has also shortened the ray before
// Bullet starts.
bool RayCallback::needsCollision(btBroadphaseProxy* proxy) const {
    const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    return !InMeshScene(object) && filter.AcceptsObject(object);
}

btScalar RayCallback::addSingleResult(btCollisionWorld::LocalRayResult& result, bool normalInWorldSpace) {
    const btCollisionObject& object = *result.m_collisionObject;
    Collider* collider = PhysicsHandle::ColliderOf(object, ChildOf(result.m_localShapeInfo));
    if (!collider || !filter.Accepts(*collider)) {
        // The fraction is returned unchanged, so an unwanted collider does not stop the ray and
        // one behind it can still be found.
        return m_closestHitFraction;
    }
    const btVector3 normal =
        normalInWorldSpace ? result.m_hitNormalLocal : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
    Offer({collider, result.m_hitFraction, normal, TriangleOf(object, result.m_localShapeInfo)});
    return m_closestHitFraction;
}

void RayCallback::Offer(const Found& hit) {
    if (!NearestOnly()) {
        // The ray goes on to its end, so that farther colliders are found too.
        Keep(hit);
        return;
    }
    // A hit at the same fraction passes and replaces the kept one. With 0.5 kept, 0.6 is dropped,
    // while 0.4 is taken and ends the search beyond 0.4.
    if (hit.fraction > m_closestHitFraction) {
        return;
    }
    slots[0] = hit;
    count = 1;
    m_closestHitFraction = hit.fraction;
}

// Keeps slots[0..count) sorted and each collider in it once, by inserting the hit in place. Say
// capacity is 2 and the slots hold A at 0.2 and B at 0.6. C at 0.4 finds no free slot but comes
// before B, so place becomes 1; A is nearer and stays, C is written to slot 1 and B is gone.
void RayCallback::Keep(const Found& hit) {
    const auto before = [](const Found& a, const Found& b) {
        return a.fraction != b.fraction ? a.fraction < b.fraction
                                        : a.collider->GetInstanceID() < b.collider->GetInstanceID();
    };
    // A mesh may be hit on several triangles: its nearest counts, the first found of equally near ones.
    int place = count;
    for (int i = 0; i < count; ++i) {
        if (slots[i].collider == hit.collider) {
            if (!(hit.fraction < slots[i].fraction)) {
                return;
            }
            // The new hit is nearer than the one it replaces, so it can only move forward, and the
            // slots behind it stay sorted.
            place = i;
            break;
        }
    }
    if (place == count && count < capacity) {
        ++count;
    } else if (place == count && !before(hit, slots[count - 1])) {
        return;
    } else if (place == count) {
        --place;
    }
    // Slide the farther hits back over the freed slot, then fill the gap.
    while (place > 0 && before(hit, slots[place - 1])) {
        slots[place] = slots[place - 1];
        --place;
    }
    slots[place] = hit;
}

// Unlike a ray, a sweep does not skip objects of the static mesh scene: it meets them through
// Bullet.
bool SweepCallback::needsCollision(btBroadphaseProxy* proxy) const {
    return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

btScalar SweepCallback::addSingleResult(btCollisionWorld::LocalConvexResult& result, bool normalInWorldSpace) {
    const btCollisionObject& object = *result.m_hitCollisionObject;
    Collider* hit = PhysicsHandle::ColliderOf(object, ChildOf(result.m_localShapeInfo));
    const btVector3 hitNormal =
        normalInWorldSpace ? result.m_hitNormalLocal : object.getWorldTransform().getBasis() * result.m_hitNormalLocal;
    // The direction must be a unit vector for the grazing test to hold. Moving along (1,0,0), a
    // floor with normal (0,1,0) gives 0, which is above -0.01, and is ignored; a wall with normal
    // (-1,0,0) gives -1 and counts. A refused hit leaves the fraction alone, so the shape sweeps
    // on.
    if (!hit || !filter.Accepts(*hit) || result.m_hitFraction > m_closestHitFraction ||
        hitNormal.dot(direction) > -GrazingCosine) {
        return m_closestHitFraction;
    }
    collider = hit;
    // Despite its name Bullet gives this point in world space, so it is not transformed as the
    // normal may be.
    point = result.m_hitPointLocal;
    normal = hitNormal;
    triangle = TriangleOf(object, result.m_localShapeInfo);
    m_closestHitFraction = result.m_hitFraction;
    return m_closestHitFraction;
}

namespace {

class OverlapCallback : public btCollisionWorld::ContactResultCallback {
public:
    OverlapCallback(const QueryFilter& filter, const btCollisionObject& probe) : filter(filter), probe(probe) {}

    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return filter.AcceptsObject(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    }

    btScalar addSingleResult(btManifoldPoint& point, const btCollisionObjectWrapper* wrapper0, int, int index0,
                             const btCollisionObjectWrapper* wrapper1, int, int index1) override {
        // A positive distance is a gap between shapes that are merely near; touching, at zero,
        // counts as overlap.
        if (point.getDistance() > 0.0f) {
            return 0.0f;
        }
        // Bullet may pass the pair in either order, so the probe is told by its address, and the
        // child index is taken from the other side.
        const bool probeFirst = wrapper0->getCollisionObject() == &probe;
        const btCollisionObject& other = *(probeFirst ? wrapper1 : wrapper0)->getCollisionObject();
        Collider* collider = PhysicsHandle::ColliderOf(other, probeFirst ? index1 : index0);
        // Two shapes can touch at several points, each reported by itself, hence the search for
        // the collider.
        if (collider && filter.Accepts(*collider) && std::find(found.begin(), found.end(), collider) == found.end()) {
            found.push_back(collider);
        }
        return 0.0f;
    }

    std::vector<Collider*> found;

private:
    QueryFilter filter;
    const btCollisionObject& probe;
};

} // namespace

std::vector<Collider*> Overlapping(const btCollisionShape& shape, const btTransform& where, const QueryFilter& filter) {
    PhysicsWorld* world = PhysicsWorld::Instance();
    if (!world) {
        return {};
    }
    world->PrepareQuery();
    // The probe is never added to the world; it lives only for this call and needs no handle.
    btCollisionObject probe;
    probe.setCollisionShape(const_cast<btCollisionShape*>(&shape));
    probe.setWorldTransform(where);
    OverlapCallback callback(filter, probe);
    world->Bullet().contactTest(&probe, callback);
    return callback.found;
}

RaycastHit MakeHit(Collider& collider, const btVector3& point, const btVector3& normal, float distance, int triangle) {
    RaycastHit hit;
    hit.point = FromBt(point);
    hit.normal = FromBt(normal).Normalized();
    hit.distance = distance;
    hit.collider = &collider;
    hit.rigidBody = collider.AttachedRigidBody();
    // A collider on a body reports the body's transform, while sceneObject stays the collider's
    // own object.
    hit.transform = hit.rigidBody ? &hit.rigidBody->GetTransform() : &collider.GetTransform();
    hit.sceneObject = &collider.GetSceneObject();
    hit.triangleIndex = triangle;
    return hit;
}

} // namespace engine
