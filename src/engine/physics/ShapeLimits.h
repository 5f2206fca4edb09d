#pragma once

#include <algorithm>
#include <cmath>

namespace engine {

// Limits every collider shape keeps to, so degenerate sizes from data never reach Bullet.
struct ShapeLimits {
    // The smallest half-size or radius (half a millimetre).
    static constexpr float MinLength = 0.0005f;
    // Bullet's usual collision margin, for shapes large enough to hold it.
    static constexpr float DefaultMargin = 0.04f;

    // A length made positive and at least MinLength; non-numbers become MinLength.
    static float Length(float value) {
        const float length = std::abs(value);
        return std::isfinite(length) ? std::max(length, MinLength) : MinLength;
    }
    // A margin that fits inside a shape whose smallest half-size is given.
    static float MarginFor(float smallestHalfSize) { return std::min(DefaultMargin, smallestHalfSize * 0.25f); }
};

} // namespace engine
