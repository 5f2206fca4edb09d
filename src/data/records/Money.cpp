/*
 * Does exact money arithmetic on whole integers, never on floating point. Amounts of different
 * scales are first brought to the larger one through AtScale, then added, subtracted or compared;
 * the text forms are built from the same integers.
 */
#include "data/records/Money.h"

#include "engine/device/Culture.h"

#include <algorithm>

namespace {

std::int64_t PowerOfTen(int exponent) {
    std::int64_t value = 1;
    for (int i = 0; i < exponent; ++i) {
        value *= 10;
    }
    return value;
}

} // namespace

Money Money::AtScale(int scale) const {
    // Going from scale 2 to 3 turns 1299 into 12990. A smaller scale returns the amount unchanged,
    // so no digits are lost.
    return scale <= decimals ? *this : Money{minor * PowerOfTen(scale - decimals), scale};
}

Money Money::operator+(const Money& other) const {
    const int scale = std::max(decimals, other.decimals);
    return {AtScale(scale).minor + other.AtScale(scale).minor, scale};
}

Money Money::operator-(const Money& other) const {
    const int scale = std::max(decimals, other.decimals);
    return {AtScale(scale).minor - other.AtScale(scale).minor, scale};
}

bool Money::operator==(const Money& other) const {
    const int scale = std::max(decimals, other.decimals);
    return AtScale(scale).minor == other.AtScale(scale).minor;
}

std::string Money::ToDecimalText() const {
    const std::int64_t scale = PowerOfTen(decimals);
    const std::string sign = minor < 0 ? "-" : "";
    // The sign is taken off first, since the remainder of a negative number would put a second
    // minus into the fraction.
    const std::int64_t magnitude = minor < 0 ? -minor : minor;
    if (decimals <= 0) {
        return sign + std::to_string(magnitude);
    }
    std::string fraction = std::to_string(magnitude % scale);
    // Restores leading zeros: 1205 at two decimals leaves "5", padded to "05" for "12.05".
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    return sign + std::to_string(magnitude / scale) + "." + fraction;
}

std::string Money::ToCultureText() const {
    return engine::Culture::Current().FormatDecimal(ToDecimalText(), decimals, false).value_or(ToDecimalText());
}
