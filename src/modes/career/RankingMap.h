#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>

namespace Module::Core {

// The ranking rule of one event race.
// Data: {"rank", "group", "eliminate"}.
struct RankingMap {
    // The worst finishing rank that still wins; 0 for a race without a rank goal.
    std::int32_t rank = 0;
    // How many racers of the event's leaderboard take part; 0 when the rivals are not drawn from it.
    std::int32_t group = 0;
    // How many of those are eliminated after the race.
    std::int32_t eliminate = 0;

    friend void from_json(const engine::Json& json, RankingMap& map);
};

} // namespace Module::Core
