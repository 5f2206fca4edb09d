/*
 * Reads one slot of a layout from JSON and picks out its running or coming event. Each lookup
 * walks the list in stored order and takes the first match, so the events must be stored in the
 * order they run.
 */
#include "modes/events/EventGameSlot.h"

#include "engine/core/Json.h"
#include "foundation/time/UTCTime.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"

#include <algorithm>
#include <string>
#include <utility>

namespace Module::Core {

bool EventGameSlot::IsComplete() const {
    return std::all_of(events.begin(), events.end(), [](const Event& ev) { return ev.IsCompleted(); });
}

Event* EventGameSlot::GetActiveEvent() {
    return const_cast<Event*>(std::as_const(*this).GetActiveEvent());
}

const Event* EventGameSlot::GetActiveEvent() const {
    // Expiry is the one test, so an event that has not started yet can be returned too. The
    // pointer goes into the vector and dies when events is filled again.
    const auto active = std::find_if(events.begin(), events.end(), [](const Event& ev) { return !ev.IsExpired(); });
    return active == events.end() ? nullptr : &*active;
}

Event* EventGameSlot::GetNextEvent() {
    const std::int64_t now = UTCTime::Time();
    const auto next =
        std::find_if(events.begin(), events.end(), [now](const Event& ev) { return ev.StartDate() > now; });
    return next == events.end() ? nullptr : &*next;
}

void from_json(const engine::Json& json, EventGameSlot& slot) {
    slot.layoutId = engine::JsonValue(json, "layoutId", slot.layoutId);
    slot.slotType = static_cast<EventSlotType>(engine::JsonValue(json, "slotType", 0));
    // An absent or empty name keeps the game type the slot had, while the events list below is
    // replaced even when absent.
    if (const std::string type = engine::JsonValue(json, "gameType", std::string()); !type.empty()) {
        slot.gameType = GameTypeAssets::Load(type);
    }
    slot.events = engine::JsonValue(json, "events", std::vector<Event>{});
}

} // namespace Module::Core
