#pragma once

#include <array>
#include <cstdint>

// The ground tag of a wheel (from the tag of the collider under it) and of a car (the wheels' vote).
enum class RoadTag : std::int32_t { Road = 0, Road2 = 1, RoadSide = 2, Offroad = 3, Air = 4, Bump = 5 };
inline constexpr std::array<const char*, 6> RoadTagNames{"Road", "Road2", "RoadSide", "Offroad", "Air", "Bump"};
