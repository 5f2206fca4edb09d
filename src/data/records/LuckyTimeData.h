#pragma once

#include "data/records/JackpotReward.h"
#include "data/records/RecordIo.h"

#include <cstdint>
#include <deque>
#include <vector>

// The bonus-spin state of one car.
struct LuckyTimeData {
    std::int32_t carId = 0;
    // Spins the player can play now.
    std::int32_t spins = 0;
    // Spins already played.
    std::int32_t spinned = 0;
    // The prizes of the spins still to come, in order.
    std::deque<JackpotReward> queue;
    // The prizes already won, in order.
    std::vector<JackpotReward> claimed;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("carId", self.carId);
        visit("spins", self.spins);
        visit("spinned", self.spinned);
        visit("queue", self.queue);
        visit("claimed", self.claimed);
    }
    friend void to_json(engine::Json& json, const LuckyTimeData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, LuckyTimeData& record) { RecordIo::Read(json, record); }
};
