/*
 * Numbers the grounds from 0 without gaps, so a value can index the table of names.
 */
#pragma once

#include <array>
#include <cstdint>

namespace Module::Core {

// The ground under a road surface.
enum class GroundType : std::int32_t {
    Asphalt = 0,
    Grass = 1,
    LongGrass = 2,
    Gravel = 3,
    Mud = 4,
    Ice = 5,
    Snow = 6,
    Rock = 7
};
// Follows the enum's order: Mud is 4, and GroundTypeNames[4] is "Mud".
inline constexpr std::array<const char*, 8> GroundTypeNames{"Asphalt", "Grass", "LongGrass", "Gravel",
                                                            "Mud",     "Ice",   "Snow",      "Rock"};

} // namespace Module::Core
