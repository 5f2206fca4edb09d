#pragma once

#include "data/records/Leaderboard.h"
#include "race/racers/EventParticipant.h"

#include <vector>

namespace Module::Core {

// The saved leaderboard rows as the race takes them, and back.
class RaceParticipants {
public:
    static EventParticipant ToRace(const ::Leaderboard::Participant& row);
    static std::vector<EventParticipant> ToRace(const std::vector<::Leaderboard::Participant>& rows);
    // The race's participant was made from the row.
    static bool IsRow(const EventParticipant& participant, const ::Leaderboard::Participant& row);
};

} // namespace Module::Core
