/*
 * Moves the waypoints of one route onto those of another, paired by index. OnValidate picks the
 * two routes, and Copy then works on whatever pair is set.
 */
#include "cars/tools/CopyWaypoint.h"

#include "engine/core/SceneObject.h"

#include <algorithm>

namespace Module::Cars {

void CopyWaypoint::OnValidate() {
    to = GetSceneObject().GetComponent<WaypointRouteBase>();
    // Cleared first, so a scene with no other route leaves no stale source and Copy does nothing.
    from = nullptr;
    for (WaypointRouteBase* route : engine::SceneObject::FindObjectsOfType<WaypointRouteBase>(true)) {
        if (route != to.Get()) {
            from = route;
            break;
        }
    }
}

void CopyWaypoint::Copy() {
    if (from.Get() == nullptr || to.Get() == nullptr) {
        return;
    }
    // Pairing stops at the shorter route; with 5 and 8 waypoints, the target's last three stay
    // put.
    const std::size_t count = std::min(from->waypoints.size(), to->waypoints.size());
    for (std::size_t i = 0; i < count; ++i) {
        engine::Transform* source = from->waypoints[i].Get();
        engine::Transform* target = to->waypoints[i].Get();
        if (source != nullptr && target != nullptr) {
            target->SetPositionAndRotation(source->Position(), source->Rotation());
        }
    }
}

} // namespace Module::Cars
