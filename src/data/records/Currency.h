#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>

// The kind of money of an amount.
enum class FundType : std::uint8_t { Cash = 0, Gold = 1, Credits = 2, Bundle = 3, Fuel = 4 };

// An amount of money as the game passes it: prices, rewards, prices paid. `premiumValue`, when above 0, counts
// instead of `value`; `debt` and `pdebt` are the parts of them withheld to repay an open loan. Rewards are made with
// Create, which withholds those parts while the player has an open loan of the kind; every other value is built
// with the constructor.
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

    // A reward: split into the part the player receives and the part withheld while a loan of the kind is open.
    static Currency Create(FundType type, std::int32_t val, std::int32_t premium = 0);

    // The amount that counts: the premium amount when set, else the plain one.
    std::int32_t GetValue() const { return IsPremium() ? premiumValue : value; }
    // The debt of the amount that counts.
    std::int32_t GetDebt() const { return IsPremium() ? pdebt : debt; }
    bool IsValid() const { return value > 0 || premiumValue > 0; }
    bool IsPremium() const { return premiumValue > 0; }
    // How many percent the premium amount exceeds the plain one, rounded half to even; 0 without a premium amount
    // above the plain one, and 0 when the plain amount is 0 (no percentage exists then).
    std::int32_t GetPremiumPercent() const;
    // "{amount} {localized name of the kind}"; bundles and fuel use the cash name.
    std::string ToString() const;

    bool operator==(const Currency& other) const = default;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("type", self.type);
        visit("value", self.value);
        visit("premiumValue", self.premiumValue);
        visit("debt", self.debt);
        visit("pdebt", self.pdebt);
    }
    friend void to_json(engine::Json& json, const Currency& record);
    friend void from_json(const engine::Json& json, Currency& record);
};
