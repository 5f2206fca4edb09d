#pragma once

#include "data/records/ICareerEvent.h"

#include <cstdint>

// A career season of the career mode, as the player data reads it.
class ICareerSeason {
public:
    virtual ~ICareerSeason() = default;

    // The season's index in the career.
    virtual int GetIndex() const = 0;
    virtual int GetEventsNum() const = 0;
    // The event at that index; null when out of range.
    virtual const ICareerEvent* GetEvent(int eventInd) const = 0;
    // The car of the player's record of the event; -1 without a record.
    virtual std::int32_t GetEventCarId(int eventInd) const = 0;
};
