#pragma once

#include <cstdint>

namespace Module::Core {

// A race's outcome for the player.
enum class RaceResult : std::int32_t { Win = 0, Lost = 1, Draw = 2 };

} // namespace Module::Core
