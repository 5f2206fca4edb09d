#pragma once

#include <cstdint>

// The kinds of store products; their numbers are stored in offers and purchase records.
enum class SkuType : std::uint8_t {
    Bundle = 0,
    Car = 1,
    Cash = 2,
    Gold = 3,
    Credit = 4,
    TryCar = 5,
    FuelTank = 6,
    CarBundle = 7,
    Repair = 8,
    Subscription = 9,
};
