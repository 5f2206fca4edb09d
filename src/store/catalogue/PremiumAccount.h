#pragma once

#include "data/records/IPremiumPlan.h"
#include "data/records/Sku.h"

#include <cstdint>

namespace Module::Store {

// The premium plan: for its period a larger tank, more of every currency reward and shorter repairs.
class PremiumAccount : public Sku, public IPremiumPlan {
public:
    Period validity = Period::Week;
    std::int16_t fuelCapacity = 2;
    std::int16_t cashPercent = 20;
    std::int16_t goldPercent = 20;
    std::int16_t creditPercent = 20;
    std::int16_t repairTimeReduction = 50;

    SkuType GetSkuType() const override { return SkuType::Subscription; }
    // Books, then starts the plan from the purchase's time, so a later hand-over of it never lengthens it.
    void SetPurchased() override;
    // Ends the plan at once.
    void SetRefunded() override;
    // Whether the player is premium is the subscription record's to tell.
    bool IsPurchased() const override { return false; }

    std::int16_t FuelCapacity() const override { return fuelCapacity; }
    std::string Id() const override { return id; }
    Period Validity() const override { return validity; }
    std::int16_t CashPercent() const override { return cashPercent; }
    std::int16_t GoldPercent() const override { return goldPercent; }
    std::int16_t CreditPercent() const override { return creditPercent; }
    std::int16_t RepairTimeReduction() const override { return repairTimeReduction; }

    // Whether a generated rival is shown as premium: never before 2024-11-10 18:19:43 UTC, then one in two.
    static bool CanBePremium();
    static constexpr std::int64_t PremiumRivalsSince = 1731262783;
};

} // namespace Module::Store
