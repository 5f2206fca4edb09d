#pragma once

#include <cstdint>

namespace Module::Core {

// The pace note of a road-sign trigger.
enum class Sign : std::int32_t {
    EasyLeft = 0,
    EasyRight = 1,
    MediumLeft = 2,
    MediumRight = 3,
    HardLeft = 4,
    HardRight = 5,
};

} // namespace Module::Core
