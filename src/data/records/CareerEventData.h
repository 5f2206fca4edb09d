#pragma once

#include "data/records/CareerRaceData.h"
#include "data/records/Currency.h"
#include "data/records/Leaderboard.h"
#include "data/records/OrderedMap.h"
#include "data/records/RecordIo.h"

#include <cstdint>
#include <optional>
#include <vector>

// One career event of one season.
struct CareerEventData {
    std::int32_t wins = 0;
    std::int32_t losts = 0;
    std::int32_t carId = 0;
    std::int32_t retried = 0;
    bool completed = false;
    // Track id of each race, by race index.
    std::vector<std::int32_t> tracks;
    // Rewards already claimed.
    std::vector<Currency> rewards;
    // The payable rewards, prepared once when the record was made.
    std::vector<Currency> readyRewards;
    // Race results by race index.
    std::vector<CareerRaceData> races;
    // Goal type -> the value reached.
    OrderedMap<std::uint8_t, std::int32_t> goals;
    std::optional<Leaderboard> board;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("wins", self.wins);
        visit("losts", self.losts);
        visit("carId", self.carId);
        visit("retried", self.retried);
        visit("completed", self.completed);
        visit("tracks", self.tracks);
        visit("rewards", self.rewards);
        visit("readyRewards", self.readyRewards);
        visit("races", self.races);
        visit("goals", self.goals);
        visit("board", self.board);
    }
    friend void to_json(engine::Json& json, const CareerEventData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, CareerEventData& record) { RecordIo::Read(json, record); }
};
