#include "ui/localization/Utils.h"

#include <algorithm>

int Utils::GetMaxScore(ScoreType scoreType, int sc1, int sc2) {
    if (sc1 == sc2 || sc2 == 0) {
        return sc1;
    }
    if (sc1 == 0) {
        return sc2;
    }
    return scoreType == ScoreType::Drift ? std::max(sc1, sc2) : std::min(sc1, sc2);
}
