#pragma once

#include "data/records/CarGroup.h"
#include "data/records/ScoreType.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Core {

class IEvent;

// The generated opponents' side of a new leaderboard: their identities, levels and avatars, and their scores,
// drawn race by race around a reference. The reference of a race is the player's recorded best on its track, else
// the track's target; the first opponent draws near it and fixes the race's reference for the others, who trail it
// by widening offsets. Scores are per lap times the race's laps.
class LeaderboardScores {
public:
    static constexpr float PremiumShare = 0.6f;
    static constexpr int MaxReferenceDraws = 50;
    static constexpr int MinLevel = 1;
    static constexpr int MaxLevel = 999;

    // Reads each race's reference window; a race of 0 laps becomes a race of 1 lap.
    LeaderboardScores(ScoreType scoreType, Cars::CarGroup carGroup, IEvent& event);

    // The scores of the opponent at that position, which are drawn in order: the first one's draws fix the
    // references the others trail.
    std::vector<std::int32_t> ScoresOf(int opponent);

    static bool CanBePremium();
    // Near the player's level: 5 below to 3 above, within 1..999.
    static std::int32_t OpponentLevel(std::int32_t playerLevel);

private:
    struct RaceWindow {
        int base = 0;
        int low = 0;
        int high = 0;
        int laps = 1;
    };

    // How far behind the reference the opponent at that position draws.
    std::int32_t Offset(int opponent) const;
    RaceWindow WindowOf(IEvent& event, int raceIndex, float progress) const;

    ScoreType scoreType;
    Cars::CarGroup carGroup;
    std::int8_t carLevel = 0;
    bool rallycross = false;
    std::int32_t extraTime = 0;
    std::vector<RaceWindow> windows;
    std::vector<std::int32_t> references;
};

} // namespace Module::Core
