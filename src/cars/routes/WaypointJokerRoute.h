#pragma once

#include "cars/routes/WaypointRouteBase.h"

namespace Module::Cars {

// The rallycross joker branch, on the object tagged "JokerWaypointRoute": an open, smoothed line from the branch-off
// to the rejoin point, raced over its whole length.
class WaypointJokerRoute : public WaypointRouteBase {
public:
    static constexpr const char* Tag = "JokerWaypointRoute";

protected:
    bool IsClosedCircuit() const override { return false; }
    bool IsSmooth() const override { return true; }
};

} // namespace Module::Cars
