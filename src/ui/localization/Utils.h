#pragma once

#include "data/records/CareerRaceData.h"

// Small helpers of the result screens.
class Utils {
public:
    // The better of two scores of a kind: a score of 0 counts as none; Drift takes the larger, Rank and Time the
    // smaller.
    static int GetMaxScore(ScoreType scoreType, int sc1, int sc2);
};
