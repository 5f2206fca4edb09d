#pragma once

#include <cstdint>

// Where an ad is offered, and its kind; their numbers are stored in the saved ad records.
enum class AdPlacement : std::int32_t {
    Gold = 0,
    RepairSkip = 1,
    Credits = 2,
    Cash = 3,
    Fuel = 4,
    GiftBox = 5,
    GameOver = 6,
    PremiumBox = 7,
    RepairStart = 8,
    CarWash = 9,
};

enum class AdType : std::int32_t { Rewarded = 0, RewardedInterstitial = 1, Interstitial = 2 };
