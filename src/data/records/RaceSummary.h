#pragma once

#include "data/records/Currency.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>

// One race of a played game.
struct RaceSummary {
    std::uint8_t stars = 0;
    // The race counted for the ranking.
    bool rankRace = false;
    // The credits paid for the race.
    Currency credit;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("stars", self.stars);
        visit("rankRace", self.rankRace);
        visit("credit", self.credit);
    }
    friend void to_json(engine::Json& json, const RaceSummary& record);
    friend void from_json(const engine::Json& json, RaceSummary& record);
};
