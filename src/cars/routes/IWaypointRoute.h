#pragma once

#include "cars/routes/RoutePoint.h"

namespace engine {
class Transform;
}

namespace Module::Cars {

// A racing line a car can follow: the main circuit or the rallycross joker branch.
class IWaypointRoute {
public:
    virtual ~IWaypointRoute() = default;

    // The racing distance of the line.
    virtual float PathLength() const = 0;
    // The point and unit tangent at a distance from the start; with getInd also the waypoint just ahead.
    virtual RoutePoint GetRoutePoint(float distance, bool getInd) = 0;
    virtual engine::Transform* GetWaypoint(int index) const = 0;
};

} // namespace Module::Cars
