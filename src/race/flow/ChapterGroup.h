/*
 * Gives each country a fixed number, 0 to 17 without gaps, so reordering the entries leaves the
 * number of each country unchanged.
 */
#pragma once

#include <cstdint>

namespace Module::Chapters {

// The country a track belongs to.
enum class ChapterGroup : std::int32_t {
    Sweden = 0,
    USA = 1,
    Hungary = 2,
    Japan = 3,
    Australia = 4,
    Ethiopia = 5,
    Finland = 6,
    Turkey = 7,
    Norway = 8,
    France = 9,
    Portugal = 10,
    Switzerland = 11,
    Uganda = 12,
    Brazil = 13,
    Namibia = 14,
    Iceland = 15,
    Egypt = 16,
    Italy = 17,
};

} // namespace Module::Chapters
