#pragma once

#include <cstdint>

namespace Module::Core {

// How the race-start rev went; the race core hands each rival a random one.
enum class ManualRevStatus : std::uint8_t { Success = 0, LowRPM = 1, HighRPM = 2 };

} // namespace Module::Core
