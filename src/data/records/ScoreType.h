#pragma once

#include <cstdint>

// How a race's score is ranked.
enum class ScoreType : std::int32_t { Rank = 0, Drift = 1, Time = 2 };
