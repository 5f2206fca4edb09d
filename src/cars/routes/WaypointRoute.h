#pragma once

#include "cars/routes/WaypointRouteBase.h"

#include <cstdint>

namespace Module::Cars {

// The racing line of a track scene, on the object tagged "WaypointRoute": a closed circuit whose distances wrap
// around, or an open stage whose distances stop at its ends.
class WaypointRoute : public WaypointRouteBase {
public:
    static constexpr const char* Tag = "WaypointRoute";

    enum class RouteType : std::int32_t { ClosedCircuit = 0, OpenRoute = 1 };

    RouteType routeType = RouteType::ClosedCircuit;
    // Catmull-Rom through the waypoints instead of straight lines between them.
    bool smoothRoute = true;
    // The waypoint whose distance is the racing distance; -1 for the end of the table.
    int finishWaypointIndex = -1;

protected:
    bool IsClosedCircuit() const override { return routeType == RouteType::ClosedCircuit; }
    bool IsSmooth() const override { return smoothRoute; }
    int FinishWaypointIndex() const override { return finishWaypointIndex; }
};

} // namespace Module::Cars
