#pragma once

#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"

#include <span>
#include <vector>

namespace Module::Cars {

class WaypointRouteBase;

// The road surface laid along a racing line: a left and a right edge vertex per centre sample (level across the
// road, at the centre's height), and two triangles per step between samples, clockwise seen from above so the
// surface faces up. Texture coordinates run from 0 at the left edge to 1 at the right, and along the road by the
// distance travelled in road widths, so a texture keeps its proportions at any width.
struct RoadGeometry {
    std::vector<engine::Vector3> vertices;
    std::vector<engine::Vector3> normals;
    std::vector<engine::Vector2> uv;
    std::vector<int> triangles;

    // Nothing for fewer than two samples or a width that is not positive. A closed road joins its last sample to the
    // first without repeating a vertex.
    static RoadGeometry Build(std::span<const engine::Vector3> centre, float width, bool closed);
    // Points along a route's whole table at about `spacing` metres, evenly spread; a closed route's samples stop
    // short of the start, an open route's include both ends. Nothing while the route has no table.
    static std::vector<engine::Vector3> Sample(WaypointRouteBase& route, float spacing);
    // Points from `from` to `to` metres along the route at about `spacing`, both ends included; nothing while the
    // route has no table or the stretch is empty.
    static std::vector<engine::Vector3> Sample(WaypointRouteBase& route, float spacing, float from, float to);
    // The level unit vector to the right of a direction; zero when the direction is vertical or zero.
    static engine::Vector3 RightOf(const engine::Vector3& direction);
};

} // namespace Module::Cars
