#pragma once

#include "data/migration/LuckyTimeMigrate.h"
#include "data/records/JackpotReward.h"

#include <deque>

class PlayerDataContainer;
namespace engine {
class Random;
}

// Turns the bonus-spin counters of older saves into the current per-car spin records: how many of a car's 60
// spins are used and left, and a prize queue for the spins left that does not give again what was already won.
class LuckyTimeConversion {
public:
    static constexpr int SpinsPerCar = 60;

    // From the counters of saves older than 910 (`Cars.jackpotData`).
    static void FromJackpotData(PlayerDataContainer& data);
    // From the spin records of saves older than 950 (`Cars.luckyTimeData`).
    static void FromLuckyTimeData(PlayerDataContainer& data);

    // The prize queue of `migration.spins` spins: bonus races, posters, credits and gold first, then cash spread
    // over at most as many prizes as spins remain, interleaved so the same kind rarely follows itself.
    static std::deque<JackpotReward> MigrateLuckyTimeSpins(const LuckyTimeMigrate& migration, engine::Random& random);
};
