/*
 * Reads the numbers a car group shares from JSON and answers lookups by car level. Each field
 * passes its present value as the fallback, so a partial record keeps its defaults. The two
 * lookups part ways past the end of their list: engine parameters switch to a fixed set, while
 * price rows stay at the last one.
 */
#include "cars/catalogue/CarSpecs.h"

#include "engine/core/Json.h"

namespace Module::Cars {

UpgradeSpecs CarSpecs::GetUpgradeSpecs(int level) const {
    if (!speedProfile) {
        return {};
    }
    const std::vector<UpgradeSpecs>& levels = speedProfile->upgrades;
    if (level >= 0 && level < static_cast<int>(levels.size())) {
        return levels[level];
    }
    // Also reached by a negative level and by a profile with an empty list. Fields not set here
    // keep the defaults of UpgradeSpecs.
    UpgradeSpecs beyond;
    beyond.motorTorque = 90;
    beyond.minRPM = 1500;
    beyond.maxRPM = 7500;
    return beyond;
}

const CarSpecPriceParam* CarSpecs::RowForLevel(const std::vector<CarSpecPriceParam>& rows, int level) {
    if (rows.empty()) {
        return nullptr;
    }
    if (level >= 0 && level < static_cast<int>(rows.size())) {
        return &rows[level];
    }
    // A negative level lands here too: with 3 rows, levels -1 and 5 both give row 2.
    return &rows.back();
}

void from_json(const engine::Json& json, CarSpecs& specs) {
    specs.driftMultiplier = engine::JsonValue(json, "driftMultiplier", specs.driftMultiplier);
    specs.camDistance = engine::JsonValue(json, "camDistance", specs.camDistance);
    if (const engine::Json profile = engine::JsonValue(json, "speedProfile", engine::Json()); profile.is_object()) {
        specs.speedProfile = profile.get<CarSpeedGroupSettings>();
    }
    specs.PR = engine::JsonValue(json, "PR", specs.PR);
    specs.performance = engine::JsonValue(json, "performance", specs.performance);
    specs.turbo = engine::JsonValue(json, "turbo", specs.turbo);
    specs.cashMultiplier = engine::JsonValue(json, "cashMultiplier", specs.cashMultiplier);
    specs.repairSkipGold = engine::JsonValue(json, "repairSkipGold", specs.repairSkipGold);
    specs.upgradePrices = engine::JsonValue(json, "upgradePrices", specs.upgradePrices);
    specs.repairPrices = engine::JsonValue(json, "repairPrices", specs.repairPrices);
}

} // namespace Module::Cars
