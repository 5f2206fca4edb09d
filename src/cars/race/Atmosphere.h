#pragma once

#include <array>
#include <cstdint>

namespace Module::Core {

// The weather of a track.
enum class Atmosphere : std::int32_t { Sunny = 0, Rainy = 1, Snowy = 2 };
inline constexpr std::array<const char*, 3> AtmosphereNames{"Sunny", "Rainy", "Snowy"};

} // namespace Module::Core
