#pragma once

#include "data/records/RecordIo.h"

#include <cstdint>

// The kind of money of an amount.
enum class FundType : std::uint8_t { Cash = 0, Gold = 1, Credits = 2, Bundle = 3, Fuel = 4 };

// An amount of money as the game passes it: prices, rewards, prices paid. `premiumValue`, when above 0, counts
// instead of `value`; `debt` and `pdebt` are the parts of them withheld to repay an open loan.
struct Currency {
    FundType type = FundType::Cash;
    std::int32_t value = 0;
    std::int32_t premiumValue = 0;
    std::int32_t debt = 0;
    std::int32_t pdebt = 0;

    Currency() = default;
    // Negative debts are stored as 0.
    Currency(FundType type, std::int32_t value, std::int32_t premiumValue = 0, std::int32_t owe = 0,
             std::int32_t powe = 0)
        : type(type), value(value), premiumValue(premiumValue), debt(owe > 0 ? owe : 0), pdebt(powe > 0 ? powe : 0) {}

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("type", self.type);
        visit("value", self.value);
        visit("premiumValue", self.premiumValue);
        visit("debt", self.debt);
        visit("pdebt", self.pdebt);
    }
    friend void to_json(engine::Json& json, const Currency& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, Currency& record) { RecordIo::Read(json, record); }
};
