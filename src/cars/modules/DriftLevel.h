#pragma once

#include <cstdint>

namespace Module::Cars {

// The grade of a finished drift by its points.
enum class DriftLevel : std::uint8_t { None = 0, PERFECT = 1, EXCELLENT = 2, OUTSTANDING = 3 };

} // namespace Module::Cars
