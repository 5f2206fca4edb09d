#pragma once

#include <cstdint>
#include <string>

// An exact amount of money: whole minor units at the store's scale (`decimals` digits after the decimal mark).
struct Money {
    std::int64_t minor = 0;
    int decimals = 2;

    // The amount at the larger scale of the two, so sums and comparisons stay exact.
    Money operator+(const Money& other) const;
    Money operator-(const Money& other) const;
    Money AtScale(int scale) const;
    // "12.99": digits, a point and exactly `decimals` digits.
    std::string ToDecimalText() const;
    // The amount with the device culture's decimal mark, e.g. "12,99".
    std::string ToCultureText() const;

    bool operator==(const Money& other) const;
};
