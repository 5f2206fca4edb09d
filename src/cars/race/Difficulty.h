#pragma once

#include <cstdint>

namespace Module::Core {

// A rival's difficulty for one race.
enum class Difficulty : std::uint8_t { Easy = 0, Medium = 1, Hard = 2, Imposible = 3 };

} // namespace Module::Core
