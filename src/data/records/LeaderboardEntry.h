#pragma once

#include <cstdint>
#include <string>

// One row of a leaderboard as shown; not saved.
struct LeaderboardEntry {
    std::int32_t id = 0;
    bool isPlayer = false;
    std::string avatar;
    std::string username;
    std::int32_t level = 0;
    std::string car;
    std::string country;
    std::int32_t score = 0;
    // The score as displayed.
    std::string scoreStr;

    // By score, lower first: negative, 0 or positive.
    int CompareTo(const LeaderboardEntry& other) const { return score < other.score ? -1 : score > other.score; }
};
