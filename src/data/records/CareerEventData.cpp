/*
 * Keeps a career event's saved progress in step with the event's definition and its leaderboard.
 * Create fills a new record; race ranks are then read and set by index, while scores, racers and
 * eliminations go to LeaderboardServices together with the record's own board. That board exists
 * only after GetOrCreateLeaderboard has made it or a save has brought it back. SetRaceTracks is
 * the rebuild shared by FixRaceTracks and FixData.
 */
#include "data/records/CareerEventData.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/RecordIo.h"
#include "data/services/LeaderboardServices.h"
#include "engine/core/Log.h"

namespace {

// Below this balance a repaired record pays its credit rewards in full.
constexpr std::int32_t FixedCreditsBalance = 30;
constexpr std::int32_t FixedCreditsReward = 6;

} // namespace

CareerEventData CareerEventData::Create(const ICareerEvent& ev) {
    CareerEventData record;
    record.readyRewards = ev.PrepareRewards();
    for (const ICareerEvent::Race& race : ev.RaceTracks()) {
        record.tracks.push_back(race.raceTrack);
    }
    return record;
}

void CareerEventData::SetRank(int raceInd, std::int32_t rank) {
    if (raceInd >= 0 && raceInd < RaceInd()) {
        races[raceInd].rank = rank;
    }
}

std::int32_t CareerEventData::GetRank(int raceInd) const {
    return raceInd >= 0 && raceInd < RaceInd() ? races[raceInd].rank : 0;
}

std::int32_t CareerEventData::GetScore(int raceInd) const {
    if (!board) {
        engine::Log::Error("error");
        return 0;
    }
    return LeaderboardServices::Current().GetBestScoreForRace(*board, raceInd);
}

void CareerEventData::Eliminate(int raceInd, int group, int eliminateCount) {
    if (board) {
        LeaderboardServices::Current().Eliminate(*board, raceInd, group, eliminateCount);
    }
}

std::vector<EventParticipant> CareerEventData::GetRacers(int raceInd, int count) const {
    return board ? LeaderboardServices::Current().GetParticipants(*board, raceInd, count)
                 : std::vector<EventParticipant>{};
}

Leaderboard* CareerEventData::GetOrCreateLeaderboard(const ICareerSeason& season, int eventInd) {
    const ICareerEvent* ev = season.GetEvent(eventInd);
    if (ev == nullptr) {
        return nullptr;
    }
    // A board for another car or level is replaced along with its scores. The returned pointer
    // leads into this record, so Clear, Reset and ClearLeaderboard end its use.
    if (!board || !board->Fits(season.GetEventCarId(eventInd), ev->GetRequiredCarLevel())) {
        board = LeaderboardServices::Current().Create(season, eventInd, ev->LeaderboardEntryNum());
    }
    return &*board;
}

void CareerEventData::Clear() {
    completed = true;
    tracks.clear();
    rewards.clear();
    readyRewards.clear();
    races.clear();
    goals.clear();
    board.reset();
}

void CareerEventData::Reset() {
    wins = 0;
    losts = 0;
    carId = 0;
    board.reset();
    races.clear();
    retried += 1;
    goals.clear();
    rewards.clear();
    // With the tracks gone, FixRaceTracks does nothing, while FixData sees differing sizes and
    // rebuilds them.
    tracks.clear();
}

void CareerEventData::SetRaceTracks(const std::vector<ICareerEvent::Race>& eventRaces) {
    if (eventRaces.empty()) {
        return;
    }
    tracks.clear();
    for (const ICareerEvent::Race& race : eventRaces) {
        // A race moved from track 3 to track 7 is stored as 3 here, but as 7 by Create.
        tracks.push_back(race.oldRaceTrack.value_or(race.raceTrack));
    }
}

void CareerEventData::FixRaceTracks(const std::vector<ICareerEvent::Race>& eventRaces) {
    if (!tracks.empty()) {
        SetRaceTracks(eventRaces);
    }
}

void CareerEventData::FixData(const std::vector<ICareerEvent::Race>& eventRaces) {
    // After a rebuild the sizes match, so a second call changes nothing.
    if (eventRaces.empty() || tracks.size() == eventRaces.size()) {
        return;
    }
    SetRaceTracks(eventRaces);
    if (PlayerDB::Inventory().credits >= FixedCreditsBalance) {
        return;
    }
    for (Currency& reward : readyRewards) {
        if (reward.type == FundType::Credits) {
            // Both amounts become 6, so the reward counts as premium and GetDebt reads pdebt; the
            // withheld parts are carried over.
            reward = Currency(FundType::Credits, FixedCreditsReward, FixedCreditsReward, reward.debt, reward.pdebt);
        }
    }
}

void to_json(engine::Json& json, const CareerEventData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, CareerEventData& record) {
    RecordIo::Read(json, record);
}
