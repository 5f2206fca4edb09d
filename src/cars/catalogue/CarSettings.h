#pragma once

#include "cars/catalogue/Upgrades.h"
#include "data/records/CarGroup.h"
#include "engine/core/Json.h"
#include "foundation/resources/Resource.h"

#include <optional>
#include <string>

namespace Module::Cars {

// What all cars share: the upgrade stage table, the turbo module template, and the materials and templates of the
// car visuals (by asset name). Every upgrade operation answers 0 (or an empty row) without a table; those taking a
// car group ignore it, all groups walk the same table.
class CarSettings : public OstrelLib::ResourceSingleton::Resource<CarSettings> {
public:
    static constexpr const char* assetName = "CarSettings";

    std::string carLightsMaterial;
    // The spark effect placed at a collision point.
    std::string sparkleTemplate;
    // Kept with the settings; no rule reads them.
    float sparkleRubbingLimit = 50.0f;
    float sparkleStartLimit = 15.0f;
    // Road-shadow textures: the player car's while its road-shadow camera is on, and every other case's.
    std::string playerTexture;
    std::string aiTexture;
    // The pops at the player car's exhaust tips.
    std::string exhaustTemplate;
    std::string aiEngineSoundTemplate;
    // The turbo module template (its levels by upgrade level), copied by each race car that gets a turbo.
    engine::Json turboModule;
    std::optional<Upgrades> upgrades;

    int GetUpgradesSpecsNum() const;
    int GetTotalUpgradesNum(CarGroup group) const;
    int GetPerformanceUpgradesNum(CarGroup group) const;
    int GetTurboUpgradesNum(CarGroup group) const;
    // The stage counts of the six groups together.
    int GetTotalUpgrades() const;
    void CalculateUpgradedSpecs(int stage, CarGroup group, int& performanceCount, int& turboCount) const;
    int GetSpecLevel(int row, int stage, CarGroup group) const;
    float GetProgress(int row, int stage, CarGroup group) const;
    Upgrade GetNextUpgrade(int stage, int& row) const;
    Upgrade GetUpgradeByIndex(int row) const;
    int GetCarLevel(int stage) const;

    bool Deserialize(const engine::Json& data) override;

private:
    // The table, or an empty one standing in for a missing table.
    const Upgrades& Table() const;
};

} // namespace Module::Cars
