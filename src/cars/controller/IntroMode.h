#pragma once

#include <cstdint>

namespace Module::Cars {

// How a race begins: the car drives itself to the start line, or it is active from the start.
enum class IntroMode : std::uint8_t { StartLine = 0, Drive = 1 };

} // namespace Module::Cars
