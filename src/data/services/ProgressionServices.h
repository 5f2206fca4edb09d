#pragma once

#include "data/services/ServiceSlot.h"

// What the player database asks of the game modes and collections.
class ProgressionServices : public ServiceSlot<ProgressionServices> {
public:
    virtual ~ProgressionServices() = default;

    // Resets every game mode of the mode database.
    virtual void ResetModeCache() {}
    // Drops the car-part collection set's cache of uncollected items.
    virtual void ResetCarPartCache() {}
};
