#pragma once

#include "engine/math/Vector3.h"

namespace Module::Cars {

// A point on a racing line: where it is, which way the line runs there, and the waypoint it belongs to.
struct RoutePoint {
    int index = 0;
    engine::Vector3 position;
    engine::Vector3 direction;

    constexpr RoutePoint() = default;
    constexpr RoutePoint(int index, const engine::Vector3& position, const engine::Vector3& direction)
        : index(index), position(position), direction(direction) {}
};

} // namespace Module::Cars
