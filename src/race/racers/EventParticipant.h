#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Core {

// A leaderboard entry as a race takes it: who raced, with which car and livery. The game modes fill it.
struct EventParticipant {
    // The player's is 1000; generated opponents count from 1.
    std::int32_t id = 0;
    bool isPlayer = false;
    std::string avatar;
    std::string username;
    int level = 0;
    // The car's display name.
    std::string car;
    std::int32_t carId = -1;
    std::uint8_t liveryId = 2;
    // The flag's sprite.
    std::string country;
    bool premium = false;
    std::vector<std::int32_t> scores;
};

} // namespace Module::Core
