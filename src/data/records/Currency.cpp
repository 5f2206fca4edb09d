/*
 * Builds reward amounts that take an open loan into account, and derives a premium percentage, a
 * display text and JSON from an amount.
 */
#include "data/records/Currency.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/RecordIo.h"
#include "data/services/LocalizationServices.h"
#include "engine/math/MathFunctions.h"

Currency Currency::Create(FundType type, std::int32_t val, std::int32_t premium) {
    const Currency reward(type, val, premium);
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    // Without a debt of the kind, the reward keeps both debts at 0.
    return inventory.HasDebtFor(type) ? inventory.PrepareDebt(reward) : reward;
}

std::int32_t Currency::GetPremiumPercent() const {
    if (premiumValue <= 0 || value == 0) {
        return 0;
    }
    // Widened to 64 bits so the subtraction cannot overflow. Value 200 with premium 250 leaves 50,
    // which gives 25 percent.
    const std::int64_t extra = static_cast<std::int64_t>(premiumValue) - value;
    if (extra <= 0) {
        return 0;
    }
    return engine::math::RoundToInt(static_cast<float>(extra) * 100.0f / static_cast<float>(value));
}

std::string Currency::ToString() const {
    const char* key = type == FundType::Credits ? "Credits" : type == FundType::Gold ? "Gold" : "Cash";
    return std::to_string(GetValue()) + " " + LocalizationServices::Current().Localize(key);
}

void to_json(engine::Json& json, const Currency& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, Currency& record) {
    RecordIo::Read(json, record);
}
