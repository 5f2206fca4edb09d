#pragma once

#include <cstdint>

namespace Module::Core {

// The kinds of local notification; each has its own template in the notification manager, and a tapped one is
// acted on by its kind.
enum class Category : std::uint8_t {
    EventBegins = 0,
    VSChallenge = 1,
    Fuel = 2,
    Repair = 3,
    CarOffer = 4,
    BundleOffer = 5,
    Welcome = 6,
    ComeBack = 7,
    GiftBox = 8,
    CarBundleOffer = 9,
};

inline constexpr int CategoryCount = 10;

} // namespace Module::Core
