#pragma once

#include "data/records/ICareerSeason.h"
#include "data/records/IEvent.h"
#include "data/records/Leaderboard.h"
#include "data/services/ServiceSlot.h"

#include <cstdint>
#include <vector>

// The rules of the saved leaderboards, which belong to the game modes.
class LeaderboardServices : public ServiceSlot<LeaderboardServices> {
public:
    virtual ~LeaderboardServices() = default;

    // A new board of `count` rows, generated rivals and the player, for an event of the season.
    virtual Leaderboard Create(const ICareerSeason& season, int eventInd, int count) {
        (void)season;
        (void)eventInd;
        (void)count;
        return {};
    }
    // A new board for a timed event.
    virtual Leaderboard Create(const IEvent& event) {
        (void)event;
        return {};
    }
    // The best of the participants' scores of the race under the board's score type; 0 when nobody has one.
    virtual std::int32_t GetBestScoreForRace(const Leaderboard& board, int raceInd) {
        (void)board;
        (void)raceInd;
        return 0;
    }
    // Takes `eliminateCount` racers of a group out after the race.
    virtual void Eliminate(Leaderboard& board, int raceInd, int group, int eliminateCount) {
        (void)board;
        (void)raceInd;
        (void)group;
        (void)eliminateCount;
    }
    // The participants of the race, at most `count`.
    virtual std::vector<EventParticipant> GetParticipants(const Leaderboard& board, int raceInd, int count) {
        (void)board;
        (void)raceInd;
        (void)count;
        return {};
    }
};
