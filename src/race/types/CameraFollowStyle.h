#pragma once

#include <cstdint>

namespace Module::Core {

// The race camera's follow style, set per race type.
enum class CameraFollowStyle : std::int32_t { Rally = 0, Drift = 1, Arcade = 2 };

} // namespace Module::Core
