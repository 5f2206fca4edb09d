#pragma once

#include "data/records/Currency.h"
#include "engine/core/JsonFwd.h"
#include "modes/Race.h"

#include <cstdint>
#include <vector>

namespace Module::Core {

// One race of a versus series: the upgrade level it asks of the car, whether it is a rank race, the spins it pays
// and whether it may open the bonus slot, and its pay when won in the order race credits, gold, cash.
// Data: {"repair", "upgradeLevel", "rankRace", "spins", "jackpot", "rewards": [currency, ...]}.
class VSRace : public Race {
public:
    // Read by nobody; the series content keeps it.
    bool repair = false;
    std::int8_t upgradeLevel = 0;
    bool rankRace = false;
    std::int32_t spins = 0;
    bool jackpot = false;
    // Decided when the mode run starts: a win opens the bonus slot.
    bool IsJackpot = false;
    std::vector<Currency> rewards;

    // A versus race is two laps.
    std::uint8_t Laps() const { return 2; }
    // A rank race while the player's rank is below the rank table's last.
    bool IsRankRace() const;
    static VSRace Empty() { return {}; }

    friend void from_json(const engine::Json& json, VSRace& race);
};

} // namespace Module::Core
