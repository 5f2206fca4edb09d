#pragma once

#include "engine/math/Bounds.h"
#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <memory>
#include <span>

namespace engine {

class RigidBody;

// Rays cast together from about one place, such as a car's sensors. Aiming prepares every ray and finds the colliders
// near them all with one box query; each ray then tests only those of them whose bounds it passes. A ray hits what
// Physics::Raycast with as many slots gives it, as the colliders stood when the fan was aimed (with one slot, of two
// colliders hit at exactly the same distance either may be the one given), except that it never hits the ignored body.
class RayFan {
public:
    RayFan();
    ~RayFan();
    RayFan(const RayFan&) = delete;
    RayFan& operator=(const RayFan&) = delete;

    // The rays, each reaching as far as its distance; none of them hits ignoreBody (the body the rays come from).
    void Aim(std::span<const Ray> rays, std::span<const float> maxDistances,
             int layerMask = Physics::DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
             const RigidBody* ignoreBody = nullptr);
    // Finds the colliders that rays lying within reach may hit, with the filter Aim takes. Answers whether there are
    // any, or meshes of the static mesh scene such rays may hit: without them no ray within reach hits anything, so a
    // fan there need not be aimed (Raycast then gives no hits).
    bool Survey(const Bounds& reach, int layerMask = Physics::DefaultRaycastLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal,
                const RigidBody* ignoreBody = nullptr);
    // Aims with the last survey's filter, taking the colliders it found once when the rays lie within its reach (and
    // finding them afresh otherwise): the rays hit what Aim gives them.
    void AimSurveyed(std::span<const Ray> rays, std::span<const float> maxDistances);
    // Up to capacity hits of the aimed ray at the index, one per collider, nearest first; answers how many were
    // written.
    int Raycast(int ray, RaycastHit* results, int capacity) const;

    // The prepared rays and the colliders near them, where they stood when the fan was aimed.
    struct Aimed;

private:
    std::unique_ptr<Aimed> aimed;
};

} // namespace engine
