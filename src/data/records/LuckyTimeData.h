#pragma once

#include "data/records/JackpotReward.h"
#include "engine/core/JsonFwd.h"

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

    // A record without spins or prizes.
    static LuckyTimeData Empty() { return {}; }

    // Grants spins, never more than the car has still to come; the first grant builds the queue of the prizes of
    // all those spins. A car the catalogue lacks gets no queue and no spins.
    void AddSpins(std::int32_t add, std::int32_t id);
    // Keeps the spins within the 60 of a car, and the queue as long as the spins still to come.
    void CorrectSpins();
    // The spins the player can play now.
    std::int32_t GetSpins() {
        CorrectSpins();
        return spins;
    }
    // The spins the car can still receive.
    std::int32_t GetRemainingSpins();
    // The prize of the next spin; null when none is queued.
    const JackpotReward* GetNext() const { return queue.empty() ? nullptr : &queue.front(); }
    // A spin was played: its prize moves to the claimed ones. Without a queued prize the car is used up.
    void Spinned();

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("carId", self.carId);
        visit("spins", self.spins);
        visit("spinned", self.spinned);
        visit("queue", self.queue);
        visit("claimed", self.claimed);
    }
    friend void to_json(engine::Json& json, const LuckyTimeData& record);
    friend void from_json(const engine::Json& json, LuckyTimeData& record);
};
