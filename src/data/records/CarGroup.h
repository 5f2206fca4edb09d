#pragma once

#include <cstdint>

namespace Module::Cars {

// The car groups of the catalogue; a car's id alone tells its group (see CarDB).
enum class CarGroup : std::uint8_t { CLASSIC = 0, GRC = 1, LEGEND = 2, GROUP_B = 3, BONUS = 4, RX = 5 };

inline constexpr int CarGroupCount = 6;

} // namespace Module::Cars
