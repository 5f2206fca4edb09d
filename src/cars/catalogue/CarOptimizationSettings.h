/*
 * Bundles the glass material shared by a group with its per-car low-quality entries, and reads
 * both from JSON.
 */
#pragma once

#include "cars/catalogue/CarOptimizationData.h"
#include "engine/core/Json.h"

#include <string>
#include <vector>

namespace Module::Cars {

// A group's low-quality render data.
struct CarOptimizationSettings {
    std::string glassMaterial;
    // Looked up by carId, not by position; the first match wins.
    std::vector<CarOptimizationData> data;

    friend void from_json(const engine::Json& json, CarOptimizationSettings& settings) {
        settings.glassMaterial = engine::JsonValue(json, "glassMaterial", settings.glassMaterial);
        settings.data = engine::JsonValue(json, "data", settings.data);
    }
};

} // namespace Module::Cars
