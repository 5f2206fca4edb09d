#pragma once

#include "data/records/Currency.h"
#include "data/records/Leaderboard.h"
#include "data/records/RecordIo.h"

#include <cstdint>
#include <optional>
#include <vector>

// One timed event.
struct EventData {
    std::int32_t carId = 0;
    // The ScoreType of the last score stored.
    std::uint8_t scoreType = 0;
    // The player's score per race index.
    std::vector<std::int32_t> scores;
    // The player's rank per finished race, in order.
    std::vector<std::int32_t> ranks;
    // Prizes claimed.
    Currency gold;
    Currency cash;
    std::optional<Leaderboard> board;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("carId", self.carId);
        visit("scoreType", self.scoreType);
        visit("scores", self.scores);
        visit("ranks", self.ranks);
        visit("gold", self.gold);
        visit("cash", self.cash);
        visit("board", self.board);
    }
    friend void to_json(engine::Json& json, const EventData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, EventData& record) { RecordIo::Read(json, record); }
};
