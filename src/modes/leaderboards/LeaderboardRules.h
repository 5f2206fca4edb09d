#pragma once

#include "data/services/LeaderboardServices.h"

namespace Module::Core {

// The player data's way to the leaderboard rules of the career and timed event boards.
class LeaderboardRules : public LeaderboardServices {
public:
    ::Leaderboard Create(const ICareerSeason& season, int eventInd, int count) override;
    // An empty board for an event that is not a timed event of the events mode.
    ::Leaderboard Create(const ::IEvent& event) override;
    std::int32_t GetBestScoreForRace(const ::Leaderboard& board, int raceInd) override;
    void Eliminate(::Leaderboard& board, int raceInd, int group, int eliminateCount) override;
    std::vector<EventParticipant> GetParticipants(const ::Leaderboard& board, int raceInd, int count) override;
};

} // namespace Module::Core
