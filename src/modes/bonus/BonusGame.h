#pragma once

#include "data/records/BonusGameData.h"
#include "modes/bonus/BonusRace.h"
#include "modes/bonus/Game.h"

namespace Module::Core {

// A bonus car's series: finishing every race unlocks the car. Its progress is the player's bonus record of the car,
// one star entry per race played.
class BonusGame : public Game<BonusGameData, BonusRace> {
public:
    Cars::Car* GetCar() override;
    BonusGameData* Data() const override;
    BonusRace CreateEmptyRace() const override { return BonusRace{}; }
    // The races played by the record alone; the car's saved state is not asked.
    int GetNextRaceIndex() const override;
    bool IsCompleted() const override;
    // The race's place in the series, found by address; -1 for a race that is not one of its own.
    int GetRaceIndex(const BonusRace& race) const;

private:
    Cars::Car* car = nullptr;
};

} // namespace Module::Core
