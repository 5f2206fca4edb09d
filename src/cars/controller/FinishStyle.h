#pragma once

#include <cstdint>

namespace Module::Cars {

// What the player's car does after the finish.
enum class FinishStyle : std::uint8_t { Drive = 0, SlowDown = 1 };

} // namespace Module::Cars
