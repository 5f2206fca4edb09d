#pragma once

#include "engine/core/Json.h"

namespace Module::Cars {

// One row of the upgrade stage table.
struct Upgrade {
    // Buying this row raises the performance bar.
    bool performance = false;
    // Buying this row raises the turbo bar.
    bool turbo = false;
    // Kept with the row; no rule reads it.
    float priceRate = 0.0f;

    friend void from_json(const engine::Json& json, Upgrade& row) {
        row.performance = engine::JsonValue(json, "performance", row.performance);
        row.turbo = engine::JsonValue(json, "turbo", row.turbo);
        row.priceRate = engine::JsonValue(json, "priceRate", row.priceRate);
    }
};

} // namespace Module::Cars
