/*
 * Turns a racing line into a road surface in two stages. Sample reads evenly spaced points from a
 * route, and Build widens such points into edge vertices and joins them with triangles. Both
 * return an empty result for unusable input, so an empty sample list can go straight into Build.
 * The closed flag has to agree between the stages, since closed samples leave out the repeated end
 * point that Build bridges itself.
 */
#include "cars/track/RoadGeometry.h"

#include "cars/routes/WaypointRouteBase.h"

#include <algorithm>
#include <cmath>

namespace Module::Cars {

using engine::Vector3;

namespace {

// The direction of the line at sample k, from its neighbours (one-sided at the ends of an open line).
Vector3 TangentAt(std::span<const Vector3> centre, int k, bool closed) {
    const int count = static_cast<int>(centre.size());
    // On a closed line the neighbours wrap: with 4 samples, sample 0 looks at 3 and 1. Adding
    // count keeps the remainder from going negative.
    const int before = closed ? (k - 1 + count) % count : (k > 0 ? k - 1 : k);
    const int after = closed ? (k + 1) % count : (k + 1 < count ? k + 1 : k);
    return centre[after] - centre[before];
}

} // namespace

RoadGeometry RoadGeometry::Build(std::span<const Vector3> centre, float width, bool closed) {
    RoadGeometry road;
    const int count = static_cast<int>(centre.size());
    // Written as a negated comparison so that a NaN width is refused too.
    if (count < 2 || !(width > 0.0f)) {
        return road;
    }
    road.vertices.reserve(2 * count);
    road.normals.reserve(2 * count);
    road.uv.reserve(2 * count);
    float along = 0.0f;
    // Where the line has no level direction (repeated or stacked samples) the last good side direction carries on.
    Vector3 right = Vector3::Right();
    for (int k = 0; k < count; ++k) {
        const Vector3 tangent = TangentAt(centre, k, closed);
        if (const Vector3 side = RightOf(tangent); side != Vector3::Zero()) {
            right = side;
        }
        // Tangent and right are at right angles, and this order points the normal up: forward +Z
        // with right +X gives +Y. A zero tangent gives zero, replaced by straight up below.
        const Vector3 normal = Vector3::Cross(tangent, right).Normalized();
        road.vertices.push_back(centre[k] - right * (0.5f * width));
        road.vertices.push_back(centre[k] + right * (0.5f * width));
        road.normals.insert(road.normals.end(), 2, normal == Vector3::Zero() ? Vector3::Up() : normal);
        if (k > 0) {
            // Dividing by the width makes one texture repeat as long as the road is wide: at width
            // 10, samples 5 m apart get 0, 0.5, 1.
            along += (centre[k] - centre[k - 1]).Magnitude() / width;
        }
        road.uv.emplace_back(0.0f, along);
        road.uv.emplace_back(1.0f, along);
    }
    const int steps = closed ? count : count - 1;
    road.triangles.reserve(6 * steps);
    for (int k = 0; k < steps; ++k) {
        const int left0 = 2 * k;
        // Sample k owns vertices 2k (left) and 2k + 1 (right). The remainder matters only for a
        // closed road's last step: with 4 samples it joins vertices 6 and 7 to 0 and 1.
        const int left1 = 2 * ((k + 1) % count);
        road.triangles.insert(road.triangles.end(), {left0, left1, left0 + 1, left0 + 1, left1, left1 + 1});
    }
    return road;
}

std::vector<Vector3> RoadGeometry::Sample(WaypointRouteBase& route, float spacing) {
    std::vector<Vector3> samples;
    if (!route.Cached() || !(route.length > 0.0f) || !(spacing > 0.0f)) {
        return samples;
    }
    const bool closed = route.IsClosed();
    // Rounding up keeps the real step no longer than the spacing: 100 m at 30 gives 4 steps of 25
    // m. A closed route takes at least three, the fewest that enclose an area.
    const int steps = std::max(closed ? 3 : 1, static_cast<int>(std::ceil(route.length / spacing)));
    const float step = route.length / static_cast<float>(steps);
    const int count = closed ? steps : steps + 1;
    samples.reserve(count);
    for (int k = 0; k < count; ++k) {
        // The end is passed exactly rather than as a rounded product; a closed route never reaches
        // k == steps.
        samples.push_back(route.GetRoutePosition(k == steps ? route.length : step * static_cast<float>(k)));
    }
    return samples;
}

std::vector<Vector3> RoadGeometry::Sample(WaypointRouteBase& route, float spacing, float from, float to) {
    std::vector<Vector3> samples;
    if (!route.Cached() || !(to > from) || !(spacing > 0.0f)) {
        return samples;
    }
    const int steps = std::max(1, static_cast<int>(std::ceil((to - from) / spacing)));
    const float step = (to - from) / static_cast<float>(steps);
    samples.reserve(steps + 1);
    for (int k = 0; k <= steps; ++k) {
        samples.push_back(route.GetRoutePosition(k == steps ? to : from + step * static_cast<float>(k)));
    }
    return samples;
}

Vector3 RoadGeometry::RightOf(const Vector3& direction) {
    // Up crossed with the direction, in this order, gives the right-hand side: +Z yields +X.
    return Vector3::Cross(Vector3::Up(), direction).Normalized();
}

} // namespace Module::Cars
