#pragma once

#include <cstdint>

namespace Module::Core {

// The phases of the game manager that a car reads; the race core has more.
enum class Phase : std::int32_t { LEVEL_LOADED = 5, COUNT_DOWN = 6, START = 7, FINISH = 8 };

} // namespace Module::Core
