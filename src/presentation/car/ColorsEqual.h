#pragma once

#include "engine/math/Color.h"

namespace Module::Cars {

// Colours closer than float rounding explains (squared component differences summing below 1e-10) count as equal.
inline bool ColorsEqual(const engine::Color& a, const engine::Color& b) {
    const float r = a.r - b.r;
    const float g = a.g - b.g;
    const float bl = a.b - b.b;
    const float al = a.a - b.a;
    return r * r + g * g + bl * bl + al * al < 1e-10f;
}

} // namespace Module::Cars
