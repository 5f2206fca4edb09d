#pragma once

#include "engine/math/Random.h"
#include "engine/math/Vector3.h"

#include <span>

namespace OstrelLib::Utils {

class MathUtil {
public:
    // The angle from a to b in degrees, signed by the normal n.
    static float AngleSigned(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& n);
    // |val - about| < range, strictly.
    static bool Approx(float val, float about, float range);
    // A uniform integer in [min, max], rounded toward zero to a multiple of near (near 0 rounds nothing).
    static int GetRandomInt(int min, int max, int near, engine::Random& random = engine::Random::Shared());
    // The index of the smallest element below initialVal (the first on ties); -1 when none is.
    static int FindMinVal(std::span<const float> array, float initialVal);
};

} // namespace OstrelLib::Utils
