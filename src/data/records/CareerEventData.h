#pragma once

#include "data/records/CareerRaceData.h"
#include "data/records/Currency.h"
#include "data/records/ICareerEvent.h"
#include "data/records/ICareerSeason.h"
#include "data/records/Leaderboard.h"
#include "data/records/OrderedMap.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <optional>
#include <vector>

// One career event of one season.
struct CareerEventData {
    std::int32_t wins = 0;
    std::int32_t losts = 0;
    std::int32_t carId = 0;
    std::int32_t retried = 0;
    bool completed = false;
    // Track id of each race, by race index.
    std::vector<std::int32_t> tracks;
    // Rewards already claimed.
    std::vector<Currency> rewards;
    // The payable rewards, prepared once when the record was made.
    std::vector<Currency> readyRewards;
    // Race results by race index.
    std::vector<CareerRaceData> races;
    // Goal type -> the value reached.
    OrderedMap<std::uint8_t, std::int32_t> goals;
    std::optional<Leaderboard> board;

    // A new record for the event, before its first race: its payable rewards and the track of each race.
    static CareerEventData Create(const ICareerEvent& ev);

    // The number of races saved.
    int RaceInd() const { return static_cast<int>(races.size()); }
    // Sets the rank of a saved race; nothing for a race not saved.
    void SetRank(int raceInd, std::int32_t rank);
    // The rank of a saved race; 0 for a race not saved.
    std::int32_t GetRank(int raceInd) const;
    // The rank of the last saved race; 1 before the first.
    std::int32_t GetRank() const { return races.empty() ? 1 : races.back().rank; }
    // The board's best score of the race; 0 (logged as an error) without a board.
    std::int32_t GetScore(int raceInd) const;
    void Eliminate(int raceInd, int group, int eliminateCount);
    // The board's participants of the race, at most `count`; none without a board.
    std::vector<EventParticipant> GetRacers(int raceInd, int count) const;
    void ClearLeaderboard() { board.reset(); }
    // The saved board while it still fits the event (see Leaderboard::Fits), else a new one; null when the season
    // has no such event.
    Leaderboard* GetOrCreateLeaderboard(const ICareerSeason& season, int eventInd);

    // The event is done with: it counts as completed and keeps only its counters and car.
    void Clear();
    // A restart of the event: counters, car, races and board go, the restart is counted; whether it was completed
    // and the rewards prepared for it stay.
    void Reset();
    // The track of each race, the old track where a race has one; nothing for no races.
    void SetRaceTracks(const std::vector<ICareerEvent::Race>& eventRaces);
    // Rewrites the saved tracks from the races; nothing while either is empty.
    void FixRaceTracks(const std::vector<ICareerEvent::Race>& eventRaces);
    // Repairs a record of an older version whose tracks do not match the races: the tracks are rebuilt, and the
    // credit rewards raised to 6 for a player holding fewer than 30 credits.
    void FixData(const std::vector<ICareerEvent::Race>& eventRaces);

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("wins", self.wins);
        visit("losts", self.losts);
        visit("carId", self.carId);
        visit("retried", self.retried);
        visit("completed", self.completed);
        visit("tracks", self.tracks);
        visit("rewards", self.rewards);
        visit("readyRewards", self.readyRewards);
        visit("races", self.races);
        visit("goals", self.goals);
        visit("board", self.board);
    }
    friend void to_json(engine::Json& json, const CareerEventData& record);
    friend void from_json(const engine::Json& json, CareerEventData& record);
};
