#pragma once

#include "cars/catalogue/Upgrade.h"
#include "engine/core/Json.h"

#include <vector>

namespace Module::Cars {

// The upgrade stage table every car walks through. A car's stage s (0 to 3 N for N rows) is the number of upgrades
// bought; the rows are bought round-robin, so each row is bought once per car level.
class Upgrades {
public:
    static constexpr int MAX_LEVEL = 3;
    static constexpr int SPEC_NUM = 6;
    static constexpr int MAX_LEVEL_SPEC_NUM = 18;

    std::vector<Upgrade> upgrades;

    int GetUpgradesSpecsNum() const { return static_cast<int>(upgrades.size()); }
    // 3 N.
    int GetTotalUpgradesNum() const { return MAX_LEVEL * GetUpgradesSpecsNum(); }
    int GetPerformanceUpgradesNum() const;
    int GetTurboUpgradesNum() const;
    // The rows with performance, and with turbo, among the s rows bought up to stage s.
    void CalculateUpgradedSpecs(int stage, int& performanceCount, int& turboCount) const;
    // The level (0 to 3) of a row at a stage: row i reaches level L at stage i + 1 + (L - 1) N.
    int GetSpecLevel(int row, int stage) const;
    float GetProgress(int row, int stage) const;
    // The row bought next at a stage, and its index; an empty row (index 0) when the table has no rows.
    Upgrade GetNextUpdate(int stage, int& row) const;
    // An empty row for an index out of range.
    Upgrade GetUpgradeByIndex(int row) const;
    // Stage / N, truncated: with 6 rows stages 0 to 5 are level 0 and stage 18 is level 3.
    int GetCarLevel(int stage) const;

    friend void from_json(const engine::Json& json, Upgrades& table) {
        table.upgrades = engine::JsonValue(json, "upgrades", table.upgrades);
    }
};

} // namespace Module::Cars
