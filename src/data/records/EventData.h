#pragma once

#include "data/records/Currency.h"
#include "data/records/IEvent.h"
#include "data/records/Leaderboard.h"
#include "data/records/ScoreType.h"
#include "engine/core/JsonFwd.h"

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

    // The number of races with a score.
    int RaceInd() const { return static_cast<int>(scores.size()); }
    // The score of a race; 0 for a race without one.
    std::int32_t GetScore(int raceIndex) const;
    // Replaces the score of a race that has one; any other score is added after the last, whatever its index.
    void SetScore(int raceIndex, std::int32_t newScore, ScoreType type);
    void AddRank(std::int32_t rank) { ranks.push_back(rank); }
    // The player leaves the event: scores, board and car go; ranks and prizes stay.
    void Clear();
    // The saved board while it still fits the event (see Leaderboard::Fits), else a new one.
    Leaderboard& GetOrCreateLeaderboard(const IEvent& event);

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("carId", self.carId);
        visit("scoreType", self.scoreType);
        visit("scores", self.scores);
        visit("ranks", self.ranks);
        visit("gold", self.gold);
        visit("cash", self.cash);
        visit("board", self.board);
    }
    friend void to_json(engine::Json& json, const EventData& record);
    friend void from_json(const engine::Json& json, EventData& record);
};
