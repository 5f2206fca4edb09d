#pragma once

#include <cstdint>

namespace Module::Core {

// Where a bonus race came from: a bonus-spin prize of the collector corner, of the versus series or of a career
// season, or the player's own pick in the collector corner.
enum class BonusModePlaySource : std::int32_t { Collector = 0, VSGame = 1, CareerGame = 2, Manual = 3 };

} // namespace Module::Core
