#pragma once

#include "data/records/EventParticipant.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <vector>

// The saved leaderboard of a career or timed event: the player and the generated rivals with their scores.
struct Leaderboard {
    std::uint8_t scoreType = 0;
    std::int32_t eventId = 0;
    bool scoresSetted = true;
    std::int32_t requiredCarLevel = -1;
    std::vector<EventParticipant> participants;

    // A saved board serves the event again while a car is chosen for it, else only while the event still asks
    // for the car level the board was made for.
    bool Fits(std::int32_t chosenCarId, std::int32_t eventCarLevel) const {
        return chosenCarId > 0 || requiredCarLevel == eventCarLevel;
    }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("scoreType", self.scoreType);
        visit("eventId", self.eventId);
        visit("scoresSetted", self.scoresSetted);
        visit("requiredCarLevel", self.requiredCarLevel);
        visit("participants", self.participants);
    }
    friend void to_json(engine::Json& json, const Leaderboard& record);
    friend void from_json(const engine::Json& json, Leaderboard& record);
};
