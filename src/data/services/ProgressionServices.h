#pragma once

#include "data/records/CarGroup.h"
#include "data/records/ICareerSeason.h"
#include "data/records/IEventLayout.h"
#include "data/services/ServiceSlot.h"

#include <vector>

// What the player data asks of the game modes and collections.
class ProgressionServices : public ServiceSlot<ProgressionServices> {
public:
    virtual ~ProgressionServices() = default;

    // Resets every game mode of the mode database.
    virtual void ResetModeCache() {}
    // Drops the car-part collection set's cache of uncollected items.
    virtual void ResetCarPartCache() {}
    // The number of career seasons.
    virtual int GetCareerSeasonsNum() { return 0; }
    // The career season of that index, kept alive by the career mode; null when out of range.
    virtual const ICareerSeason* GetCareerSeason(int seasonInd) {
        (void)seasonInd;
        return nullptr;
    }
    // The car groups of the career season of that index; none when out of range.
    virtual std::vector<Module::Cars::CarGroup> GetSeasonCarGroups(int seasonInd) {
        (void)seasonInd;
        return {};
    }
    // The event layout active at the game clock's time, null without one. A layout other than the player's
    // current one first replaces the player's event records and highlights (isNew is then true).
    virtual const IEventLayout* GetActiveEventLayout(bool& isNew) {
        isNew = false;
        return nullptr;
    }
};
