#pragma once

#include <cstdint>

namespace Module::Cars {

// Who produces the car's inputs: the input layer, or the driving assists.
enum class Driver : std::uint8_t { Player = 0, AutoPilot = 1 };

} // namespace Module::Cars
