#pragma once

#include "engine/core/Layers.h"
#include "engine/math/Ray.h"
#include "engine/math/Vector3.h"
#include "engine/physics/RaycastHit.h"

#include <limits>
#include <vector>

namespace engine {

class Collider;

// Whether a query hits trigger colliders: as Physics::QueriesHitTriggers says, never, or always.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

// The physics world as game code uses it: gravity, which layers collide, and queries.
//
// Queries see colliders where their transforms are: transforms moved by game code are pushed into the world before
// each step and before the first query of every frame stage (outside the frame loop, before every query).
// SyncTransforms pushes moves made since then. Directions need not be unit length; a zero direction, a negative
// distance or a non-finite input hits nothing.
class Physics {
public:
    static constexpr int IgnoreRaycastLayer = 2;
    static constexpr int DefaultRaycastLayers = ~LayerMask::Bit(IgnoreRaycastLayer);
    static constexpr int AllLayers = LayerMask::Everything;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    static Vector3 Gravity();
    static void SetGravity(const Vector3& value);

    // Colliders on the two layers pass through each other (contacts and triggers); queries are unaffected.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);

    // Whether queries hit triggers when they say UseGlobal (true by default).
    static bool QueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);

    // The nearest hit along the ray.
    static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Infinity,
                        int layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Up to capacity hits, one per collider, nearest first; answers how many were written.
    static int Raycast(const Ray& ray, RaycastHit* results, int capacity, float maxDistance = Infinity,
                       int layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // A ball of the radius swept along the ray; distance is how far its centre travelled. Colliders the ball
    // overlaps at the start may be missed.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                           float maxDistance = Infinity, int layerMask = DefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether any collider overlaps the ball, or the capsule between the two cap centres.
    static bool CheckSphere(const Vector3& position, float radius, int layerMask = DefaultRaycastLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckCapsule(const Vector3& start, const Vector3& end, float radius,
                             int layerMask = DefaultRaycastLayers,
                             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The colliders touching or inside the ball, each once.
    static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, int layerMask = AllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    static void SyncTransforms();
    // What a query does first: transforms moved since are pushed in if a query would push them now (the first query
    // of a frame stage, any query outside the frame loop). For work that skips its queries and must leave the world
    // as they would have.
    static void SyncTransformsAsAQueryWould();
};

} // namespace engine
