#pragma once

#include <cstdint>

// What the UI needs of the game modes, declared here for the modes to use.

// The kind of goal an event race sets.
enum class EventGoalType : std::uint8_t { Position = 0, Drift = 1, Turbo = 2, HiSpeed = 3 };
