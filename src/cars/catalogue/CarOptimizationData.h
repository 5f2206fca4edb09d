#pragma once

#include "engine/core/Json.h"

#include <string>
#include <vector>

namespace Module::Cars {

// The low-quality render data of one car, drawn for rivals: a simplified body material and livery textures.
struct CarOptimizationData {
    int carId = 0;
    std::string bodyMaterial;
    // Index = livery id - 1.
    std::vector<std::string> liveries;

    // The low-quality texture of a livery; null for id 0 or an id beyond the list.
    const std::string* GetLivery(int id) const {
        if (id <= 0 || id > static_cast<int>(liveries.size())) {
            return nullptr;
        }
        return &liveries[id - 1];
    }

    friend void from_json(const engine::Json& json, CarOptimizationData& data) {
        data.carId = engine::JsonValue(json, "carId", data.carId);
        data.bodyMaterial = engine::JsonValue(json, "bodyMaterial", data.bodyMaterial);
        data.liveries = engine::JsonValue(json, "liveries", data.liveries);
    }
};

} // namespace Module::Cars
