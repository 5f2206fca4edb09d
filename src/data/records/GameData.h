#pragma once

#include "data/records/RaceSummary.h"
#include "data/records/RecordIo.h"

#include <vector>

// The base of a played game: one summary per race played.
struct GameData {
    std::vector<RaceSummary> summaries;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("summaries", self.summaries);
    }
};
