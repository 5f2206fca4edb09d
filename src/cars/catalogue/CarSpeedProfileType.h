/*
 * Defines the speed profile types and their data names, which must stay in the same order because
 * ContentRead::Enum casts a matching index to the value.
 */
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace Module::Cars {

enum class CarSpeedProfileType : std::uint8_t { SLOW = 0, MEDIUM = 1, FAST = 2, VERYFAST = 3 };

inline constexpr std::array<std::string_view, 4> CarSpeedProfileTypeNames{"SLOW", "MEDIUM", "FAST", "VERYFAST"};

} // namespace Module::Cars
