#pragma once

#include <cstdint>

namespace Module::Core {

// The arithmetic of a free race's pay, in single precision as the pay is defined; base is the race type's cash.
class FreeRacePay {
public:
    // The car's price multiplier × 0.0001 within [1.01, 1.25].
    static float PriceFactor(float priceMultiplier);
    // (base + the experience part) × the price factor, rounded up; a race not won pays 0.8 of it, rounded half to
    // even; at least base and at most 3 × base. The experience part is 0.15 × the experience within [0.2, 0.5] ×
    // base, rounded up, and none without experience.
    static std::int32_t Cash(std::int32_t base, std::int32_t gainedXP, float priceFactor, bool winner);
    // A premium player's gold for a uniform draw in [0, 1]: 2 above 0.6 up to 0.7, 1 above 0.7, else none.
    static std::int32_t PremiumGold(float draw);
};

} // namespace Module::Core
