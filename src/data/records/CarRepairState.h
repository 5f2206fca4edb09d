#pragma once

#include <cstdint>

namespace Module::Cars {

// Where a car, or one of its parts, stands with repairs.
enum class CarRepairState : std::uint8_t { None = 0, Required = 1, Repairing = 2, Complete = 3 };

} // namespace Module::Cars
