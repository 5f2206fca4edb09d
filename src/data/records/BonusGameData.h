#pragma once

#include "data/records/GameData.h"

#include <cstdint>
#include <vector>

// The bonus game of one car: stars per race index and the race indices shown as new. Its races are counted by
// their stars; the summaries are not used.
struct BonusGameData : GameData {
    std::vector<std::int32_t> stars;
    std::vector<std::int32_t> highlightGames;

    int RaceInd() const override { return static_cast<int>(stars.size()); }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        GameData::Fields(self, visit);
        visit("stars", self.stars);
        visit("highlightGames", self.highlightGames);
    }
    friend void to_json(engine::Json& json, const BonusGameData& record);
    friend void from_json(const engine::Json& json, BonusGameData& record);
};
