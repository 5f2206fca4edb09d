#pragma once

#include "data/records/CarGroup.h"
#include "data/services/ServiceSlot.h"

#include <cstdint>
#include <vector>

// What the catalogue cars ask of the game modes: the versus series and bonus games that belong to cars, and the
// events of a car group.
class CarModeServices : public ServiceSlot<CarModeServices> {
public:
    virtual ~CarModeServices() = default;

    // The car ids of the versus mode's games in series order, empty entries skipped; empty without a versus mode.
    virtual std::vector<std::int32_t> VSGameCarIds() { return {}; }
    // The index of the car's versus game; -1 when it has none.
    virtual int GetVSGameIndex(std::int32_t carId) {
        (void)carId;
        return -1;
    }
    // The car has a versus game.
    virtual bool HasVSGame(std::int32_t carId) { return GetVSGameIndex(carId) >= 0; }
    // The car's versus game exists and is completed.
    virtual bool IsVSGameCompleted(std::int32_t carId) {
        (void)carId;
        return false;
    }
    virtual bool HasBonusGame(std::int32_t carId) {
        (void)carId;
        return false;
    }
    // The car's bonus game exists and is completed.
    virtual bool IsBonusGameCompleted(std::int32_t carId) {
        (void)carId;
        return false;
    }
    // The events mode has events for the car group at the player level.
    virtual bool GetActiveForEvents(Module::Cars::CarGroup group, int playerLevel) {
        (void)group;
        (void)playerLevel;
        return false;
    }
};
