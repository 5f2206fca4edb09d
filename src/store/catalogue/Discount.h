#pragma once

#include "data/records/Money.h"

#include <cstdint>

namespace Module::Store {

// The discount percent of a discounted price against a normal one, worked out in single precision and rounded
// halves to even; not positive when the normal price is 0.
std::int32_t CalculateDiscount(const Money& normal, const Money& discounted);
// The discount percent of a bundle against the sum of its parts, rounded up, exact; 0 for parts that cost nothing.
std::int32_t CeilingDiscount(const Money& real, const Money& price);

} // namespace Module::Store
