#pragma once

#include "data/records/RaceSummary.h"

#include <vector>

// The base of a played game: one summary per race played.
struct GameData {
    std::vector<RaceSummary> summaries;

    GameData() = default;
    GameData(const GameData&) = default;
    GameData(GameData&&) = default;
    GameData& operator=(const GameData&) = default;
    GameData& operator=(GameData&&) = default;
    virtual ~GameData() = default;

    // The number of races played.
    virtual int RaceInd() const { return static_cast<int>(summaries.size()); }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("summaries", self.summaries);
    }
};
