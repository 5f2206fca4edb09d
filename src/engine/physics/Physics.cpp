/*
 * Carries the static calls of game code to the one PhysicsWorld instance. While there is none,
 * setters log a warning and do nothing, and getters answer with defaults. Queries turn the layer
 * mask and trigger choice into a QueryFilter. The single-hit Raycast overloads all end in the one
 * that fills an array, SphereCast runs a Bullet sweep of its own, and the sphere and capsule
 * checks build a temporary shape and ask whether anything overlaps it.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/LayerCollisionMatrix.h"
#include "engine/physics/PhysicsQuery.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PrimitiveRayTest.h"

#include <cmath>

namespace engine {

using bullet::ToBt;

namespace {

// Takes the name of the calling operation for the warning. Getters ask PhysicsWorld::Instance()
// directly instead, so reading a setting before boot stays quiet.
PhysicsWorld* RunningWorld(const char* operation) {
    PhysicsWorld* world = PhysicsWorld::Instance();
    if (!world) {
        Log::Warning("Physics::{} needs a booted engine; ignored", operation);
    }
    return world;
}

// The finite test turns away infinity, which the comparison alone would let through; NaN, zero and
// negative radii fail as well.
bool ValidRadius(float radius) {
    return std::isfinite(radius) && radius > 0.0f;
}

std::vector<Collider*> OverlapShape(const btCollisionShape& shape, const Vector3& position, const Quaternion& rotation,
                                    int layerMask, QueryTriggerInteraction triggers) {
    return Overlapping(shape, ToBt(position, rotation), QueryFilter::For(layerMask, triggers));
}

} // namespace

Vector3 Physics::Gravity() {
    PhysicsWorld* world = PhysicsWorld::Instance();
    return world ? world->Gravity() : Vector3{0.0f, -9.81f, 0.0f};
}

void Physics::SetGravity(const Vector3& value) {
    if (PhysicsWorld* world = RunningWorld("SetGravity")) {
        world->SetGravity(value);
    }
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    if (PhysicsWorld* world = RunningWorld("IgnoreLayerCollision")) {
        world->LayerMatrix().SetIgnore(layerA, layerB, ignore);
    }
}

bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    PhysicsWorld* world = PhysicsWorld::Instance();
    // Without a world no pair counts as ignored. A number that is not a layer reads as ignored,
    // since Collides is false for it.
    return world && !world->LayerMatrix().Collides(layerA, layerB);
}

bool Physics::QueriesHitTriggers() {
    PhysicsWorld* world = PhysicsWorld::Instance();
    return !world || world->QueriesHitTriggers();
}

void Physics::SetQueriesHitTriggers(bool value) {
    if (PhysicsWorld* world = RunningWorld("SetQueriesHitTriggers")) {
        world->SetQueriesHitTriggers(value);
    }
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      int layerMask, QueryTriggerInteraction triggers) {
    // Filled in place of the caller's hit, which therefore keeps its old value when the ray meets
    // nothing.
    RaycastHit nearest;
    if (Raycast(Ray(origin, direction), &nearest, 1, maxDistance, layerMask, triggers) == 0) {
        return false;
    }
    hit = nearest;
    return true;
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    RaycastHit hit;
    return Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask,
                      QueryTriggerInteraction triggers) {
    return Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggers);
}

int Physics::Raycast(const Ray& ray, RaycastHit* results, int capacity, float maxDistance, int layerMask,
                     QueryTriggerInteraction triggers) {
    // A null array or a capacity below 1 ends here with 0 hits, before any cast is prepared.
    auto cast = results && capacity > 0 ? PrepareCast(ray.origin, ray.direction, maxDistance) : std::nullopt;
    if (!cast) {
        return 0;
    }
    // With room for one hit only the nearest is needed, which lets Bullet stop early. A ray that can meet only
    // static meshes (a wheel's, a shadow's) skips Bullet's broadphase walk.
    const QueryFilter filter = QueryFilter::For(layerMask, triggers);
    return CastRay(*cast, filter, results, capacity,
                   [&filter](const btVector3& from, const btVector3& to, RayCallback& callback) {
                       PhysicsWorld& world = *PhysicsWorld::Instance();
                       // The filter decides this too: the walk is left out only when no object
                       // that Bullet must test could match its layers and trigger setting.
                       if (world.RaysMayMeetBulletObjects(filter.layerMask, filter.hitTriggers)) {
                           bullet::RayTest(world.Bullet(), from, to, callback);
                       }
                   });
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, int layerMask, QueryTriggerInteraction triggers) {
    auto cast = ValidRadius(radius) ? PrepareCast(origin, direction, maxDistance) : std::nullopt;
    if (!cast) {
        return false;
    }
    btSphereShape ball(radius);
    const btTransform from(btQuaternion::getIdentity(), cast->from);
    // Both ends share the identity rotation, so the sweep is a pure move of the ball's centre.
    const btTransform to(btQuaternion::getIdentity(), cast->from + cast->direction * cast->length);
    SweepCallback callback(QueryFilter::For(layerMask, triggers), cast->direction);
    PhysicsWorld::Instance()->Bullet().convexSweepTest(&ball, from, to, callback);
    if (!callback.collider) {
        return false;
    }
    // The fraction is the share of the sweep covered before the hit: 0.25 of a cast of length 10
    // gives a distance of 2.5.
    hit = MakeHit(*callback.collider, callback.point, callback.normal, callback.m_closestHitFraction * cast->length,
                  callback.triangle);
    return true;
}

bool Physics::CheckSphere(const Vector3& position, float radius, int layerMask, QueryTriggerInteraction triggers) {
    // A bad radius comes back as an empty list, so it answers false here without a check of its
    // own.
    return !OverlapSphere(position, radius, layerMask, triggers).empty();
}

bool Physics::CheckCapsule(const Vector3& start, const Vector3& end, float radius, int layerMask,
                           QueryTriggerInteraction triggers) {
    if (!ValidRadius(radius)) {
        return false;
    }
    const Vector3 axis = end - start;
    // Bullet's capsule stands along Y around its middle, and its height is the distance between
    // the cap centres, caps not counted. From (0, 0, 0) to (0, 0, 4) the height is 4, the middle
    // (0, 0, 2), and the rotation turns up onto Z.
    btCapsuleShape capsule(radius, axis.Magnitude());
    const Quaternion rotation = Quaternion::FromToRotation(Vector3::Up(), axis);
    return !OverlapShape(capsule, (start + end) * 0.5f, rotation, layerMask, triggers).empty();
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, int layerMask,
                                              QueryTriggerInteraction triggers) {
    if (!ValidRadius(radius)) {
        return {};
    }
    btSphereShape ball(radius);
    return OverlapShape(ball, position, Quaternion::Identity(), layerMask, triggers);
}

void Physics::SyncTransforms() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) {
        // Pushes moves at any time, whereas PrepareQuery below does so only when a query made now
        // would.
        world->SyncTransforms();
    }
}

void Physics::SyncTransformsAsAQueryWould() {
    if (PhysicsWorld* world = PhysicsWorld::Instance()) {
        world->PrepareQuery();
    }
}

} // namespace engine
