/*
 * Turns saved leaderboard rows into the participants a race works with, field by field. The list
 * overload runs the single-row one on each row and keeps the order, so participant i comes from
 * row i.
 */
#include "modes/career/RaceParticipants.h"

namespace Module::Core {

EventParticipant RaceParticipants::ToRace(const ::Leaderboard::Participant& row) {
    EventParticipant participant;
    participant.id = row.id;
    participant.isPlayer = row.isPlayer;
    participant.avatar = row.avatar;
    participant.username = row.username;
    participant.level = row.level;
    participant.car = row.car;
    participant.carId = row.carId;
    participant.liveryId = row.liveryId;
    participant.country = row.country;
    participant.premium = row.premium;
    participant.scores = row.scores;
    return participant;
}

std::vector<EventParticipant> RaceParticipants::ToRace(const std::vector<::Leaderboard::Participant>& rows) {
    std::vector<EventParticipant> participants;
    participants.reserve(rows.size());
    for (const ::Leaderboard::Participant& row : rows) {
        participants.push_back(ToRace(row));
    }
    return participants;
}

// Compares ids alone, so a participant still matches its row after its scores or car have changed.
bool RaceParticipants::IsRow(const EventParticipant& participant, const ::Leaderboard::Participant& row) {
    return participant.id == row.id;
}

} // namespace Module::Core
