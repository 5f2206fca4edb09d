/*
 * Works out free-race pay from plain numbers, with no state kept between calls.
 */
#include "modes/free/FreeRacePay.h"

#include <algorithm>
#include <cmath>

namespace Module::Core {

float FreeRacePay::PriceFactor(float priceMultiplier) {
    return std::clamp(priceMultiplier * 0.0001f, 1.01f, 1.25f);
}

// With base 1000, 2000 experience and factor 1.25 the part is 300 and a win pays 1625, a loss
// 1300. Base must not be negative, or the clamp bounds would swap.
std::int32_t FreeRacePay::Cash(std::int32_t base, std::int32_t gainedXP, float priceFactor, bool winner) {
    const float baseCash = static_cast<float>(base);
    const float xpPart =
        gainedXP == 0 ? 0.0f
                      : std::ceil(std::clamp(0.15f * static_cast<float>(gainedXP), 0.2f * baseCash, 0.5f * baseCash));
    float cash = std::ceil((baseCash + xpPart) * priceFactor);
    if (!winner) {
        cash = std::nearbyint(cash * 0.8f);
    }
    return static_cast<std::int32_t>(std::clamp(cash, baseCash, 3.0f * baseCash));
}

std::int32_t FreeRacePay::PremiumGold(float draw) {
    if (draw <= 0.6f) {
        return 0;
    }
    return draw <= 0.7f ? 2 : 1;
}

} // namespace Module::Core
