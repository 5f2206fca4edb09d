#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>
#include <vector>

// Who takes part in an event: a saved leaderboard row, and the record a race builds its racer from.
struct EventParticipant {
    // The player's is 1000; generated opponents count from 1.
    std::int32_t id = 0;
    bool isPlayer = false;
    std::string avatar;
    std::string username;
    std::int32_t level = 0;
    // The car's display name.
    std::string car;
    // 0 names no car, as in a saved row without one.
    std::int32_t carId = 0;
    std::uint8_t liveryId = 2;
    // The flag's sprite.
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
    friend void to_json(engine::Json& json, const EventParticipant& record);
    friend void from_json(const engine::Json& json, EventParticipant& record);
};
