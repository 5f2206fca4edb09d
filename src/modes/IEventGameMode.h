#pragma once

#include "cars/race/Difficulty.h"
#include "data/records/EventParticipant.h"
#include "race/flow/RaceEventModeSeam.h"

#include <vector>

struct Leaderboard;

namespace Module::Core {

class IEvent;

// The game modes that run an event of several races (the career and the timed events).
class IEventGameMode : public RaceEventModeSeam {
public:
    // The running event.
    virtual IEvent* GetCurrentEvent() = 0;
    // Prepares race raceInd of the event.
    virtual void SetRace(int raceInd, bool prepareAll) = 0;
    // Loads the prepared race.
    virtual void Load() = 0;
    virtual int GetRaceBestScore(int raceInd) = 0;
    virtual bool IsLeaderboardActive() = 0;
    // The prepared race is the event's last.
    virtual bool IsLastRace() const = 0;
    virtual ::Leaderboard* GetCurrentLeaderboard() = 0;
    virtual bool IsEventComplete() = 0;
    virtual int PlayerRank() const = 0;
    virtual int GetDistanceTraveled() = 0;
    bool ConfettiActive() override = 0;
    virtual void LeaveEvent() = 0;
    virtual int GetEventCarId() = 0;
    virtual bool ShowPodium() = 0;
    virtual int GetPlayerRankOnRace(int raceInd) = 0;
    virtual int GetPlayerTotalScore() = 0;
    virtual bool GoalsFailed() = 0;
    virtual Difficulty EventDifficulty() const = 0;
    // The participants eliminated so far.
    virtual std::vector<EventParticipant> GetEliminatedParticipants() = 0;
};

} // namespace Module::Core
