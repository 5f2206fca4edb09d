#pragma once

#include "cars/race/Atmosphere.h"
#include "cars/race/RoadSurface.h"
#include "cars/wheels/RoadTag.h"

#include <array>
#include <memory>

namespace Module::Cars {

// The track's values the cars read: recovery, experience and steering factors, the centre-of-mass shift, the
// weather, the assists' braking and caution, the trackers' look-ahead and the surface of each road tag. The race core
// fills it from the track scene's settings when the scene starts and withdraws it with them, so the cars never reach
// into the race core's scene data.
struct TrackView {
    bool offroadCheckEnabled = false;
    float offroadRecoverForce = 0.0f;
    float xpPercent = 0.0f;
    float driftMultiplier = 0.0f;
    float comZ = 0.0f;
    Core::Atmosphere atmosphere = Core::Atmosphere::Sunny;
    float braking = 0.0f;
    float cautionAngle = 0.0f;
    float positionOffset = 0.0f;
    float positionSpeedFactor = 0.0f;
    float rotationOffset = 0.0f;
    float rotationSpeedFactor = 0.0f;
    // By road tag; an empty entry is a surface the track says nothing about.
    std::array<std::shared_ptr<const RoadSurface>, RoadTagNames.size()> roads{};

    // The surface of the tag; a new default one when the track has none for it.
    std::shared_ptr<const RoadSurface> GetRoadSurface(RoadTag tag) const;

    // The view of the loaded track; null outside a track.
    static const TrackView* Current();
    static void Publish(std::shared_ptr<const TrackView> view);
    // Withdraws the view when it is still the current one, so a track that goes after its successor came leaves the
    // successor's in place.
    static void Withdraw(const TrackView* view);
};

} // namespace Module::Cars
