#pragma once

#include "data/records/EventSlotType.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "modes/events/Event.h"

#include <cstdint>
#include <vector>

namespace Module::Core {

class GameType;

// One slot of an event layout: its events, run one after another in order from the layout's start.
// Data: {"layoutId", "slotType", "gameType" (race-type asset name), "events": [event, ...]}.
class EventGameSlot {
public:
    std::int32_t layoutId = 0;
    EventSlotType slotType = EventSlotType::Championship_1;
    engine::Ref<GameType> gameType;
    std::vector<Event> events;

    // No events, or every event completed.
    bool IsComplete() const;
    // The first event not expired; null when none.
    Event* GetActiveEvent();
    const Event* GetActiveEvent() const;
    // The first event that starts after now; null when none.
    Event* GetNextEvent();

    friend void from_json(const engine::Json& json, EventGameSlot& slot);
};

} // namespace Module::Core
