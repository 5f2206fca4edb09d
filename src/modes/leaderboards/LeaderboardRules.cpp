#include "modes/leaderboards/LeaderboardRules.h"

#include "modes/career/CareerSeason.h"
#include "modes/events/Event.h"
#include "modes/leaderboards/Leaderboard.h"

namespace Module::Core {

::Leaderboard LeaderboardRules::Create(const ICareerSeason& season, int eventInd, int count) {
    // The seasons are the career's own assets; the player data only holds them as its narrow view.
    auto* career = const_cast<CareerSeason*>(dynamic_cast<const CareerSeason*>(&season));
    return career ? Leaderboard::Create(*career, eventInd, count) : ::Leaderboard{};
}

::Leaderboard LeaderboardRules::Create(const ::IEvent& event) {
    // The events are the events mode's own assets, as the seasons are the career's.
    auto* timed = const_cast<Event*>(dynamic_cast<const Event*>(&event));
    return timed ? Leaderboard::Create(*timed) : ::Leaderboard{};
}

std::int32_t LeaderboardRules::GetBestScoreForRace(const ::Leaderboard& board, int raceInd) {
    return Leaderboard(const_cast<::Leaderboard&>(board)).GetBestScoreForRace(raceInd);
}

void LeaderboardRules::Eliminate(::Leaderboard& board, int raceInd, int group, int eliminateCount) {
    Leaderboard(board).Eliminate(raceInd, group, eliminateCount);
}

std::vector<EventParticipant> LeaderboardRules::GetParticipants(const ::Leaderboard& board, int raceInd, int count) {
    return Leaderboard(const_cast<::Leaderboard&>(board)).GetParticipants(raceInd, count);
}

} // namespace Module::Core
