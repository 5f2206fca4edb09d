/*
 * Small stateless helpers for angles, tolerances, random integers and minimum search.
 */
#include "foundation/utils/MathUtil.h"

#include <cmath>
#include <limits>

namespace OstrelLib::Utils {

float MathUtil::AngleSigned(const engine::Vector3& a, const engine::Vector3& b, const engine::Vector3& n) {
    using engine::Vector3;
    // The cross product's part along n gives the sign: from x to y with n = z this is atan2(1, 0),
    // or 90 degrees, and swapping a and b gives -90. The magnitude is exact only for a unit n
    // perpendicular to both.
    return std::atan2(Vector3::Dot(n, Vector3::Cross(a, b)), Vector3::Dot(a, b)) * 57.29578f;
}

bool MathUtil::Approx(float val, float about, float range) {
    return std::fabs(val - about) < range;
}

int MathUtil::GetRandomInt(int min, int max, int near, engine::Random& random) {
    // Range excludes its upper end, hence the + 1, which is left out where it would overflow.
    const int end = max < std::numeric_limits<int>::max() ? max + 1 : max;
    const int r = random.Range(min, end);
    // Rounding can fall below min: a draw of 3 with near 5 gives 0.
    return near != 0 ? near * (r / near) : r;
}

int MathUtil::FindMinVal(std::span<const float> array, float initialVal) {
    int index = -1;
    float smallest = initialVal;
    for (int i = 0; i < static_cast<int>(array.size()); ++i) {
        if (array[i] < smallest) {
            smallest = array[i];
            index = i;
        }
    }
    return index;
}

} // namespace OstrelLib::Utils
