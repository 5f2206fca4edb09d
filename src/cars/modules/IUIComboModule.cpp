/*
 * Scales an experience factor by the current track, leaving it unchanged without a positive
 * percentage.
 */
#include "cars/modules/IUIComboModule.h"

#include "cars/race/TrackView.h"

namespace Module::Cars {

float IUIComboModule::ScaleByTrackXp(float xpMultiplier) {
    const TrackView* track = TrackView::Current();
    return track && track->xpPercent > 0.0f ? xpMultiplier * track->xpPercent : xpMultiplier;
}

} // namespace Module::Cars
