#pragma once

#include <cstdint>
#include <string>

// A premium plan product of the store catalogue, as the player data reads it.
class IPremiumPlan {
public:
    enum class Period : std::uint8_t { Day = 0, Week = 1, Month = 2 };

    virtual ~IPremiumPlan() = default;

    // Extra fuel units the tank holds while the plan runs.
    virtual std::int16_t FuelCapacity() const = 0;
    virtual std::string Id() const { return {}; }
    virtual Period Validity() const { return Period::Day; }
    virtual std::int16_t CashPercent() const { return 0; }
    virtual std::int16_t GoldPercent() const { return 0; }
    virtual std::int16_t CreditPercent() const { return 0; }
    virtual std::int16_t RepairTimeReduction() const { return 0; }

    // 1 + percent / 100 for a positive percentage, else 1.
    float CashFactor() const { return RaiseFactor(CashPercent()); }
    float GoldFactor() const { return RaiseFactor(GoldPercent()); }
    float CreditFactor() const { return RaiseFactor(CreditPercent()); }
    // (100 - reduction) / 100 for a positive reduction, else 1.
    float RepairFactor() const;
    // The end of one period from now (game clock): a day, seven days or one UTC calendar month.
    std::int64_t GetValidity() const;
    // The same from another start (unix seconds).
    std::int64_t GetValidity(std::int64_t from) const;

private:
    static float RaiseFactor(std::int16_t percent) {
        return percent > 0 ? 1.0f + static_cast<float>(percent) / 100.0f : 1.0f;
    }
};
