/*
 * Turns a pair of prices into a whole discount percent. Both functions first bring the amounts to
 * the finer of the two decimal scales, so their minor units can be compared. They differ in
 * rounding: one rounds to nearest in floating point, the other rounds up in integers.
 */
#include "store/catalogue/Discount.h"

#include <algorithm>
#include <cfenv>
#include <climits>
#include <cmath>

namespace Module::Store {

std::int32_t CalculateDiscount(const Money& normal, const Money& discounted) {
    const int scale = std::max(normal.decimals, discounted.decimals);
    const float n = static_cast<float>(normal.AtScale(scale).minor);
    const float d = static_cast<float>((normal - discounted).AtScale(scale).minor);
    const float percent = d * 100.0f / n;
    // A normal price of 0 divides to an infinity or NaN, which must not reach the integer cast;
    // both results here are not positive, so GetDiscountLabel shows nothing.
    if (!std::isfinite(percent)) {
        return percent > 0 ? INT_MIN : 0;
    }
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<std::int32_t>(std::nearbyint(percent));
}

std::int32_t CeilingDiscount(const Money& real, const Money& price) {
    const int scale = std::max(real.decimals, price.decimals);
    const std::int64_t whole = real.AtScale(scale).minor;
    if (whole <= 0) {
        return 0;
    }
    const std::int64_t saved = (real - price).AtScale(scale).minor * 100;
    const std::int64_t quotient = saved / whole;
    // For 9.99 against 6.66, 33300 / 999 is 33 with 333 left over, giving 34. When the price is
    // above the real one the remainder is not positive, and truncation toward zero has already
    // rounded up.
    return static_cast<std::int32_t>(saved % whole > 0 ? quotient + 1 : quotient);
}

} // namespace Module::Store
