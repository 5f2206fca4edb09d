#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace Module::Core {

// A leaderboard entry as a race takes it: who raced, with which car and livery. The game modes fill it.
struct EventParticipant {
    std::string id;
    bool isPlayer = false;
    std::string avatar;
    std::string username;
    int level = 0;
    // The car's display name.
    std::string car;
    std::int32_t carId = -1;
    std::uint8_t liveryId = 0;
    // The flag's sprite.
    std::string country;
    bool premium = false;
    std::vector<std::int32_t> scores;
};

} // namespace Module::Core
