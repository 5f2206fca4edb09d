/*
 * Stores the player's scores in a timed event and keeps a leaderboard that fits the event's car
 * and level.
 */
#include "data/records/EventData.h"

#include "data/records/RecordIo.h"
#include "data/services/LeaderboardServices.h"

std::int32_t EventData::GetScore(int raceIndex) const {
    return raceIndex >= 0 && raceIndex < RaceInd() ? scores[raceIndex] : 0;
}

void EventData::SetScore(int raceIndex, std::int32_t newScore, ScoreType type) {
    scoreType = static_cast<std::uint8_t>(type);
    if (raceIndex >= 0 && raceIndex < RaceInd()) {
        scores[raceIndex] = newScore;
    } else {
        // With two scores saved, index 5 is stored at index 2, so scores should arrive in race
        // order.
        scores.push_back(newScore);
    }
}

void EventData::Clear() {
    scores.clear();
    board.reset();
    scoreType = 0;
    carId = 0;
}

Leaderboard& EventData::GetOrCreateLeaderboard(const IEvent& event) {
    if (!board || !board->Fits(event.GetEventCarId(), event.GetRequiredCarLevel())) {
        board = LeaderboardServices::Current().Create(event);
    }
    // The reference leads into this record and ends with Clear.
    return *board;
}

void to_json(engine::Json& json, const EventData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, EventData& record) {
    RecordIo::Read(json, record);
}
