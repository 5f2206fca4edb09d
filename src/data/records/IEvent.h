#pragma once

#include <cstdint>

// A timed event of the events mode, as the player data reads it.
class IEvent {
public:
    virtual ~IEvent() = default;

    virtual std::int32_t Id() const = 0;
    // The car chosen for the event; -1 when none.
    virtual std::int32_t GetEventCarId() const = 0;
    // The upgrade level of the player's current car; 0 without one.
    virtual std::int32_t GetRequiredCarLevel() const = 0;
};
