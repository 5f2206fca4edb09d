#pragma once

#include <cstdint>

namespace Module::Cars {

// The damageable parts of a car; the index into a saved car's part list.
enum class BodyPart : std::int32_t { Engine = 0, Drivetrain = 1, Tires = 2, Body = 3 };

} // namespace Module::Cars
