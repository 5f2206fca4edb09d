#pragma once

#include "modes/career/EventRace.h"

#include <cstdint>
#include <string>
#include <vector>

struct Leaderboard;

namespace Module::Chapters {
class ChapterVariant;
}

namespace Module::Core {

class GameType;

// An event of several races with a leaderboard: a career event or a timed event.
class IEvent {
public:
    virtual ~IEvent() = default;

    virtual std::string Title() const = 0;
    virtual int LeaderboardEntryNum() const = 0;
    virtual std::vector<EventRace>& Races() = 0;
    virtual int GetRacesNum() const = 0;
    virtual bool HasLeaderboard() const = 0;
    // Null out of range.
    virtual EventRace* GetRace(int ind) = 0;
    virtual GameType* GetGameType() const = 0;
    // The race the player plays next.
    virtual int GetNextRaceIndex() = 0;
    virtual std::int8_t GetRequiredCarLevel() = 0;
    virtual ::Leaderboard* GetLeaderboard() = 0;
    // Milliseconds the leaderboard adds to generated rivals' times.
    virtual int GetExtraTime() const = 0;
    virtual const Chapters::ChapterVariant* GetRaceTrack(int raceIndex) = 0;
};

} // namespace Module::Core
