#pragma once

#include "cars/routes/WaypointRouteBase.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Module::Cars {

// A developer tool: lays this object's route over another route of the scene, waypoint by waypoint.
class CopyWaypoint : public engine::Component {
public:
    engine::Ref<WaypointRouteBase> from;
    engine::Ref<WaypointRouteBase> to;

    // The route on this object becomes the target, the first other route of the scene the source.
    void OnValidate();
    // Every waypoint of the target that has a counterpart in the source takes its position and rotation.
    void Copy();
};

} // namespace Module::Cars
