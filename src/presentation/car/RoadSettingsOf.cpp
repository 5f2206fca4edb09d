/*
 * Looks up a surface's settings on the current track; without a track, callers share one default
 * object built on first need.
 */
#include "presentation/car/RoadSettingsOf.h"

#include "race/track/TrackSettings.h"

namespace Module::Cars {

std::shared_ptr<const Core::RoadSettings> RoadSettingsOf(RoadTag tag) {
    if (const Core::TrackSettings* track = Core::TrackSettings::Instance()) {
        return track->GetRoadSettings(tag);
    }
    static const auto none = std::make_shared<const Core::RoadSettings>();
    return none;
}

} // namespace Module::Cars
