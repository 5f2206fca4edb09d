#pragma once

#include <chrono>
#include <cstdint>

namespace OstrelLib::Utils {

// A seed taken from the wall clock, for generators that should differ from run to run.
inline std::uint32_t ClockSeed() {
    const auto ticks = static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count());
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

} // namespace OstrelLib::Utils
