/*
 * Works out a versus race's pay from its arguments alone, keeping no state. The result of
 * ExperienceCash is the xpCash that RepeatCash and WinCash add to the series' cash scale.
 */
#include "modes/versus/VSPay.h"

#include <algorithm>
#include <cmath>

namespace Module::Core {

std::int32_t VSPay::ExperienceCash(std::int32_t gainedXP, std::int32_t maxCash) {
    if (gainedXP == 0) {
        return 0;
    }
    const float max = static_cast<float>(maxCash);
    // With a maxCash of 1000, 2000 experience gives 300 and is raised to 500, 4000 gives 600, and
    // 10000 gives 1500 and is cut to 800. A negative maxCash would put the low bound above the
    // high one, which clamp does not allow.
    const float cash = std::clamp(0.15f * static_cast<float>(gainedXP), 0.5f * max, 0.8f * max);
    return static_cast<std::int32_t>(std::ceil(cash));
}

std::int32_t VSPay::RepeatCash(std::int32_t maxCash, std::int32_t xpCash) {
    return static_cast<std::int32_t>(0.7f * static_cast<float>(maxCash) + static_cast<float>(xpCash));
}

Currency VSPay::CapCredits(Currency credits, std::int32_t remainingRaceCredits) {
    const std::int32_t cap = std::max(remainingRaceCredits, 0);
    if (credits.value >= 1 && cap < credits.value) {
        credits.value = cap;
        if (credits.premiumValue >= 1) {
            credits.premiumValue = cap;
        }
    }
    return credits;
}

Currency VSPay::ScaleGold(const Currency& gold, float goldPercent) {
    if (gold.value < 1 || gold.type != FundType::Gold || goldPercent <= 1.0f) {
        return gold;
    }
    return Currency::Create(FundType::Gold, static_cast<std::int32_t>(goldPercent * static_cast<float>(gold.value)),
                            static_cast<std::int32_t>(goldPercent * static_cast<float>(gold.premiumValue)));
}

std::int32_t VSPay::WinCash(std::int32_t maxCash, std::int32_t xpCash, float cashPercent) {
    float cash = static_cast<float>(maxCash + xpCash);
    // The factor is applied and truncated before the limits: 1000 + 600 at factor 2 gives 3200,
    // which the clamp cuts to 3000.
    if (cashPercent > 1.0f && static_cast<std::int32_t>(cashPercent * cash) >= 1) {
        cash = static_cast<float>(static_cast<std::int32_t>(cashPercent * cash));
    }
    const float max = static_cast<float>(maxCash);
    return static_cast<std::int32_t>(std::clamp(cash, max, 3.0f * max));
}

} // namespace Module::Core
