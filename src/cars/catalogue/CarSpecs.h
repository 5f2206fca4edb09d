#pragma once

#include "cars/catalogue/CarSpecPriceParam.h"
#include "cars/catalogue/CarSpeedGroupSettings.h"
#include "cars/catalogue/SpecRange.h"
#include "cars/catalogue/UpgradeSpecs.h"
#include "engine/core/JsonFwd.h"

#include <optional>
#include <vector>

namespace Module::Cars {

// The numbers a car group shares: spec bar ranges, price tables by car level, camera distance, drift and cash
// multipliers and the speed profile.
class CarSpecs {
public:
    float driftMultiplier = 1.0f;
    // Distance of the race follow camera behind cars of the group.
    float camDistance = 5.4f;
    std::optional<CarSpeedGroupSettings> speedProfile;
    SpecRange PR{1000, 3000};
    SpecRange performance{40, 100};
    SpecRange turbo{0, 100};
    // Cash reward factor in units of 1/10000.
    int cashMultiplier = 10000;
    // By car level.
    std::vector<CarSpecPriceParam> upgradePrices = std::vector<CarSpecPriceParam>(3);
    // By car level: full repair price and races between repairs.
    std::vector<CarSpecPriceParam> repairPrices = std::vector<CarSpecPriceParam>(3);

    // The engine parameters of a car level: the profile's own, else defaults (stronger ones for a level the profile
    // lacks). Copies; the profile is never changed.
    UpgradeSpecs GetUpgradeSpecs(int level) const;
    // Gold to skip a full-length repair at the level.
    int GetRepairSkipGold(int level) const { return level + repairSkipGold; }
    const CarSpeedGroupSettings* GetSpeedProfile() const { return speedProfile ? &*speedProfile : nullptr; }

    // The row of a price table for a car level: the level's row, the last row for a level beyond the table, none
    // for an empty table.
    static const CarSpecPriceParam* RowForLevel(const std::vector<CarSpecPriceParam>& rows, int level);

    friend void from_json(const engine::Json& json, CarSpecs& specs);

private:
    int repairSkipGold = 8;
};

} // namespace Module::Cars
