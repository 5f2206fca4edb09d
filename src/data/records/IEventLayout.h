#pragma once

#include "data/records/EventSlotType.h"
#include "data/records/IEvent.h"

#include <cstdint>

// An event layout of the events mode (the events on offer for a time), as the player data reads it.
class IEventLayout {
public:
    virtual ~IEventLayout() = default;

    virtual std::int32_t Id() const = 0;
    // The active event of the slot; null when the slot has none.
    virtual const IEvent* GetActiveEventForGameSlot(EventSlotType type) const = 0;
    // One of the slots has an active event of that id in the bonus car group.
    virtual bool IsActiveBonusEvent(std::int32_t eventId) const = 0;
};
