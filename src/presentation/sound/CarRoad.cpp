/*
 * Looks up the road named by the car's current reading in the active track's settings, giving null
 * when no track exists.
 */
#include "presentation/sound/CarRoad.h"

#include "cars/controller/CarController.h"
#include "race/track/RoadSettings.h"
#include "race/track/TrackSettings.h"

namespace Module::Audio {

std::shared_ptr<const Core::RoadSettings> CurrentRoadSettings(const Cars::CarController& car) {
    const Core::TrackSettings* track = Core::TrackSettings::Instance();
    return track != nullptr ? track->GetRoadSettings(car.Reading().road) : nullptr;
}

} // namespace Module::Audio
