#pragma once

#include "data/services/LeaderboardServices.h"

namespace Module::Core {

// The player data's way to the leaderboard rules of the career boards.
class LeaderboardRules : public LeaderboardServices {
public:
    ::Leaderboard Create(const ICareerSeason& season, int eventInd, int count) override;
    std::int32_t GetBestScoreForRace(const ::Leaderboard& board, int raceInd) override;
    void Eliminate(::Leaderboard& board, int raceInd, int group, int eliminateCount) override;
    std::vector<::Leaderboard::Participant> GetParticipants(const ::Leaderboard& board, int raceInd,
                                                            int count) override;
};

} // namespace Module::Core
