#pragma once

#include "data/records/Currency.h"

#include <cstdint>

namespace Module::Core {

// The arithmetic of a versus race's pay, in single precision as the pay is defined; max is the series' cash scale.
class VSPay {
public:
    // 0 without experience; else 0.15 × the experience within [0.5, 0.8] × max, rounded up.
    static std::int32_t ExperienceCash(std::int32_t gainedXP, std::int32_t maxCash);
    // A race of a series already complete: 0.7 × max + the experience cash, truncated.
    static std::int32_t RepeatCash(std::int32_t maxCash, std::int32_t xpCash);
    // The race credits no more than the car can still take; the premium amount follows unless it is none.
    static Currency CapCredits(Currency credits, std::int32_t remainingRaceCredits);
    // The gold scaled by the defaults' versus gold factor when that is above 1.
    static Currency ScaleGold(const Currency& gold, float goldPercent);
    // A win's cash before the random part: max + the experience cash, scaled by the defaults' versus cash factor
    // when that is above 1, within [max, 3 × max], truncated.
    static std::int32_t WinCash(std::int32_t maxCash, std::int32_t xpCash, float cashPercent);
};

} // namespace Module::Core
