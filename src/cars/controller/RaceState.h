#pragma once

#include <cstdint>

namespace Module::Cars {

// The car's part in the race.
enum class RaceState : std::uint8_t { None = 0, Started = 1, Finished = 2, Tutorial = 3, OutOfDriftZone = 4 };

} // namespace Module::Cars
