#include "cars/modules/IUIComboModule.h"

#include "cars/race/TrackSettings.h"

namespace Module::Cars {

float IUIComboModule::ScaleByTrackXp(float xpMultiplier) {
    const Core::TrackSettings* track = Core::TrackSettings::Instance();
    return track && track->xpPercent > 0.0f ? xpMultiplier * track->xpPercent : xpMultiplier;
}

} // namespace Module::Cars
