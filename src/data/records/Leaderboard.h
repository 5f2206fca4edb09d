#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>
#include <vector>

// The saved leaderboard of a career or timed event: the player and the generated rivals with their scores.
struct Leaderboard {
    struct Participant {
        std::int32_t id = 0;
        bool isPlayer = false;
        std::string avatar;
        std::string username;
        std::int32_t level = 0;
        std::string car;
        std::int32_t carId = 0;
        std::uint8_t liveryId = 2;
        std::string country;
        bool premium = false;
        // Per race index.
        std::vector<std::int32_t> scores;

        template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
            visit("id", self.id);
            visit("isPlayer", self.isPlayer);
            visit("avatar", self.avatar);
            visit("username", self.username);
            visit("level", self.level);
            visit("car", self.car);
            visit("carId", self.carId);
            visit("liveryId", self.liveryId);
            visit("country", self.country);
            visit("premium", self.premium);
            visit("scores", self.scores);
        }
        friend void to_json(engine::Json& json, const Participant& record);
        friend void from_json(const engine::Json& json, Participant& record);
    };

    std::uint8_t scoreType = 0;
    std::int32_t eventId = 0;
    bool scoresSetted = true;
    std::int32_t requiredCarLevel = -1;
    std::vector<Participant> participants;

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
