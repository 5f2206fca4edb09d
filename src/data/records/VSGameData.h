#pragma once

#include "data/records/GameData.h"

#include <cstdint>
#include <numeric>

// The versus series of one car in older versions; only the save-data migration reads it.
struct VSGameData : GameData {
    // The credits paid for the races, as they counted.
    std::int32_t GetClaimedCredits() const {
        return std::accumulate(summaries.begin(), summaries.end(), std::int32_t{0},
                               [](std::int32_t sum, const RaceSummary& race) { return sum + race.credit.GetValue(); });
    }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        GameData::Fields(self, visit);
    }
    friend void to_json(engine::Json& json, const VSGameData& record);
    friend void from_json(const engine::Json& json, VSGameData& record);
};
