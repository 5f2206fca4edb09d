/*
 * Holds one shared, read-only track view for the whole program, which Publish replaces and Current
 * lends out as a plain pointer without ownership.
 */
#include "cars/race/TrackView.h"

#include "engine/core/StaticState.h"

namespace Module::Cars {

namespace {

std::shared_ptr<const TrackView>& Published() {
    static std::shared_ptr<const TrackView> view;
    // Being static, this registers the reset once, on first use.
    [[maybe_unused]] static const bool resetRegistered = engine::StaticState::AddReset([] { view.reset(); });
    return view;
}

} // namespace

std::shared_ptr<const RoadSurface> TrackView::GetRoadSurface(RoadTag tag) const {
    const auto index = static_cast<std::size_t>(tag);
    // A negative tag casts to a huge index and fails this bound too.
    if (index < roads.size() && roads[index]) {
        return roads[index];
    }
    return std::make_shared<const RoadSurface>();
}

const TrackView* TrackView::Current() {
    return Published().get();
}

void TrackView::Publish(std::shared_ptr<const TrackView> view) {
    Published() = std::move(view);
}

void TrackView::Withdraw(const TrackView* view) {
    if (Published().get() == view) {
        Published().reset();
    }
}

} // namespace Module::Cars
