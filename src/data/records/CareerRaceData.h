/*
 * Holds the result of a career race and lists its fields once for visitors.
 */
#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>

// One career race result.
struct CareerRaceData {
    std::int32_t score = 0;
    std::int32_t rank = 0;
    // A ScoreType number.
    std::int32_t scoreType = 0;

    // Self can be const or not, so one list can serve both writing and reading.
    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("score", self.score);
        visit("rank", self.rank);
        visit("scoreType", self.scoreType);
    }
    friend void to_json(engine::Json& json, const CareerRaceData& record);
    friend void from_json(const engine::Json& json, CareerRaceData& record);
};
