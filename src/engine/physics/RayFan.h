#pragma once

#include "engine/math/Ray.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <memory>
#include <span>
#include <vector>

namespace engine {

// Rays cast together from about one place, such as a car's sensors. Aiming finds the colliders near them all with one
// box query; each ray then tests only those of them whose bounds it passes. A ray hits what Physics::Raycast with as
// many slots gives it, as the colliders stood when the fan was aimed (with one slot, of two colliders hit at exactly
// the same distance either may be the one given).
class RayFan {
public:
    RayFan();
    ~RayFan();
    RayFan(const RayFan&) = delete;
    RayFan& operator=(const RayFan&) = delete;

    // The rays, each reaching as far as its distance.
    void Aim(std::span<const Ray> rays, std::span<const float> maxDistances,
             int layerMask = Physics::DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Up to capacity hits of the aimed ray at the index, one per collider, nearest first; answers how many were
    // written.
    int Raycast(int ray, RaycastHit* results, int capacity) const;

    // The colliders near the rays, where they stood when the fan was aimed.
    struct Nearby;

private:
    // A ray as the cast goes: from its origin along the unit direction; a zero length hits nothing.
    struct Segment {
        Vector3 from;
        Vector3 direction;
        float length = 0.0f;
    };

    std::vector<Segment> segments;
    std::unique_ptr<Nearby> nearby;
    int layerMask = 0;
    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal;
};

} // namespace engine
