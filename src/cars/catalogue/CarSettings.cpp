/*
 * Answers upgrade questions for cars by forwarding them to a single upgrade table, and loads that
 * table with the shared car effect settings. The methods that take a CarGroup ignore it, so every
 * group gets the same answers. Forwarding goes through Table, which makes the queries usable
 * before a table has been read.
 */
#include "cars/catalogue/CarSettings.h"

#include "engine/core/Json.h"

namespace Module::Cars {

const Upgrades& CarSettings::Table() const {
    // A shared empty table stands in when none was read, so the forwarding methods need no check
    // of their own.
    static const Upgrades none;
    return upgrades ? *upgrades : none;
}

int CarSettings::GetUpgradesSpecsNum() const {
    return Table().GetUpgradesSpecsNum();
}

int CarSettings::GetTotalUpgradesNum(CarGroup) const {
    return Table().GetTotalUpgradesNum();
}

int CarSettings::GetPerformanceUpgradesNum(CarGroup) const {
    return Table().GetPerformanceUpgradesNum();
}

int CarSettings::GetTurboUpgradesNum(CarGroup) const {
    return Table().GetTurboUpgradesNum();
}

int CarSettings::GetTotalUpgrades() const {
    // The one table counts once per group: 20 upgrades in it add 20 for each group.
    return CarGroupCount * Table().GetTotalUpgradesNum();
}

void CarSettings::CalculateUpgradedSpecs(int stage, CarGroup, int& performanceCount, int& turboCount) const {
    Table().CalculateUpgradedSpecs(stage, performanceCount, turboCount);
}

int CarSettings::GetSpecLevel(int row, int stage, CarGroup) const {
    return Table().GetSpecLevel(row, stage);
}

float CarSettings::GetProgress(int row, int stage, CarGroup) const {
    return Table().GetProgress(row, stage);
}

Upgrade CarSettings::GetNextUpgrade(int stage, int& row) const {
    return Table().GetNextUpdate(stage, row);
}

Upgrade CarSettings::GetUpgradeByIndex(int row) const {
    return Table().GetUpgradeByIndex(row);
}

int CarSettings::GetCarLevel(int stage) const {
    return Table().GetCarLevel(stage);
}

bool CarSettings::Deserialize(const engine::Json& data) {
    carLightsMaterial = engine::JsonValue(data, "carLightsMaterial", carLightsMaterial);
    sparkleTemplate = engine::JsonValue(data, "sparkleTemplate", sparkleTemplate);
    sparkleRubbingLimit = engine::JsonValue(data, "sparkleRubbingLimit", sparkleRubbingLimit);
    sparkleStartLimit = engine::JsonValue(data, "sparkleStartLimit", sparkleStartLimit);
    playerTexture = engine::JsonValue(data, "playerTexture", playerTexture);
    aiTexture = engine::JsonValue(data, "aiTexture", aiTexture);
    exhaustTemplate = engine::JsonValue(data, "exhaustTemplate", exhaustTemplate);
    aiEngineSoundTemplate = engine::JsonValue(data, "aiEngineSoundTemplate", aiEngineSoundTemplate);
    turboModule = engine::JsonValue(data, "turboModule", turboModule);
    // A missing or malformed table is skipped without failing the load, and a table read earlier
    // stays in place.
    if (const engine::Json table = engine::JsonValue(data, "upgrades", engine::Json()); table.is_object()) {
        upgrades = table.get<Upgrades>();
    }
    return true;
}

} // namespace Module::Cars
