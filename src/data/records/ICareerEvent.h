#pragma once

#include "data/records/Currency.h"

#include <cstdint>
#include <optional>
#include <vector>

// A career event of the career mode, as the player data reads it.
class ICareerEvent {
public:
    // One race of the event: the track it runs on and, for a race moved to another track, the one it ran on before.
    struct Race {
        std::int32_t raceTrack = 0;
        std::optional<std::int32_t> oldRaceTrack;
    };

    virtual ~ICareerEvent() = default;

    // The index of the event's season.
    virtual std::int32_t LayoutIndex() const = 0;
    // The races in race order.
    virtual std::vector<Race> RaceTracks() const = 0;
    // The rewards the event pays: its own with the career percentages applied and, while a loan is open, split.
    virtual std::vector<Currency> PrepareRewards() const = 0;
    // The car level (0 to 3) the event asks for.
    virtual std::int32_t GetRequiredCarLevel() const = 0;
    // The rows of the event's leaderboard.
    virtual int LeaderboardEntryNum() const = 0;
};
