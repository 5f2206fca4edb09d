/*
 * Derives a car's upgrade state from two things: its stage, which counts the upgrades bought, and
 * the row table. Rows are bought round-robin, so with N rows purchase k went to row k % N, and
 * levels, counts and the next purchase follow by arithmetic. An empty table gives zeros or an
 * empty row.
 */
#include "cars/catalogue/Upgrades.h"

#include <algorithm>

namespace Module::Cars {

int Upgrades::GetPerformanceUpgradesNum() const {
    // Each flagged row is bought once per level: 4 flagged rows make 12 purchases.
    return MAX_LEVEL * static_cast<int>(std::count_if(upgrades.begin(), upgrades.end(),
                                                      [](const Upgrade& row) { return row.performance; }));
}

int Upgrades::GetTurboUpgradesNum() const {
    return MAX_LEVEL * static_cast<int>(std::count_if(upgrades.begin(), upgrades.end(),
                                                      [](const Upgrade& row) { return row.turbo; }));
}

void Upgrades::CalculateUpgradedSpecs(int stage, int& performanceCount, int& turboCount) const {
    performanceCount = 0;
    turboCount = 0;
    const int rows = GetUpgradesSpecsNum();
    if (rows == 0) {
        return;
    }
    for (int k = 0; k < stage; ++k) {
        const Upgrade& row = upgrades[k % rows];
        performanceCount += row.performance ? 1 : 0;
        turboCount += row.turbo ? 1 : 0;
    }
}

int Upgrades::GetSpecLevel(int row, int stage) const {
    const int rows = GetUpgradesSpecsNum();
    if (stage <= 0 || rows == 0) {
        return 0;
    }
    // The highest level is tried first, so the first hit is the answer and the result stops at
    // MAX_LEVEL. With 6 rows, row 2 gains its levels at stages 3, 9 and 15, so stage 10 gives
    // level 2.
    for (int level = MAX_LEVEL; level >= 1; --level) {
        if (stage >= row + 1 + (level - 1) * rows) {
            return level;
        }
    }
    return 0;
}

float Upgrades::GetProgress(int row, int stage) const {
    return static_cast<float>(GetSpecLevel(row, stage)) / static_cast<float>(MAX_LEVEL);
}

Upgrade Upgrades::GetNextUpdate(int stage, int& row) const {
    const int rows = GetUpgradesSpecsNum();
    row = 0;
    if (rows == 0) {
        return {};
    }
    if (stage > 0) {
        // With 6 rows, stage 4 gives row 4 and stage 8 wraps to row 2. Stage 18 gives row 0 again,
        // so the row alone does not tell that a car is fully upgraded.
        row = stage >= rows ? stage % rows : stage;
    }
    return upgrades[row];
}

Upgrade Upgrades::GetUpgradeByIndex(int row) const {
    if (row < 0 || row >= GetUpgradesSpecsNum()) {
        return {};
    }
    return upgrades[row];
}

int Upgrades::GetCarLevel(int stage) const {
    const int rows = GetUpgradesSpecsNum();
    if (stage == 0 || rows == 0) {
        return 0;
    }
    return static_cast<int>(static_cast<float>(stage) / static_cast<float>(rows));
}

} // namespace Module::Cars
