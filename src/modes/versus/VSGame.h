#pragma once

#include "data/records/IVSGame.h"
#include "engine/resources/Asset.h"
#include "modes/versus/VSRace.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

struct VehicleData;

namespace Module::Cars {
class Car;
}

namespace Module::Core {

// A versus car's series: its car, the cash scale of its pay and its races in the order they are driven. The player's
// way through it is kept in the player's game record, not here.
// Data: {"carId", "maxCashPerRace", "races": [race, ...]}.
class VSGame : public engine::Asset, public IVSGame {
public:
    static constexpr std::int32_t DefaultMaxCashPerRace = 1500;

    std::int32_t carId = 0;
    std::int32_t maxCashPerRace = DefaultMaxCashPerRace;
    std::vector<VSRace> races;

    bool Deserialize(const engine::Json& data) override;

    std::int32_t CarId() const override { return carId; }
    Cars::Car* GetCar() const;
    // The player's saved state of the car.
    VehicleData& CarData() const;
    int GetRacesNum() const override { return static_cast<int>(races.size()); }
    // The race at the index; an empty race outside the list.
    VSRace GetRace(int index) const;
    static VSRace CreateEmptyRace() { return VSRace::Empty(); }
    // The races won with the car so far.
    int GetNextRaceIndex() const;
    bool IsCompleted() const;
    // Percent of the series done, rounded up; 100 once complete, 0 without the car or races.
    int GetProgressPercent() const;
    // Marks the jackpot races the car's remaining bonus spins can still pay for, from the last race back.
    void CheckJackpotRaces();
    // Every jackpot race's index with its spins and the amount of its first reward.
    std::map<int, std::pair<std::int32_t, std::int32_t>> GetJackpotRaces() const;
};

} // namespace Module::Core
