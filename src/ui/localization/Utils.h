#pragma once

#include "data/records/ScoreType.h"

#include <string>

class UIOstrelSprite;

// Small helpers of the result screens.
class Utils {
public:
    // The better of two scores of a kind: a score of 0 counts as none; Drift takes the larger, Rank and Time the
    // smaller.
    static int GetMaxScore(ScoreType scoreType, int sc1, int sc2);
    // Shows the named sprite at its own pixel size, keeping the object's scale.
    static void SetAndSnap(UIOstrelSprite& sprite, std::string spriteName);
    // Shows the named sprite at its own pixel size, scaled uniformly by size.
    static void SetAndSnap(UIOstrelSprite& sprite, std::string spriteName, float size);
};
