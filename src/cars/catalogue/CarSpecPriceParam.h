#pragma once

#include "engine/core/Json.h"

#include <vector>

namespace Module::Cars {

// One car level's row of a price table. Repair rows use gameNum and price; upgrade rows use specPrices.
struct CarSpecPriceParam {
    // Races after which a repair is required at this level.
    int gameNum = 0;
    // The full repair price of the car (all four parts) at this level.
    int price = 0;
    // The price of each row of the upgrade table (index = row) at this level.
    std::vector<int> specPrices = std::vector<int>(6, 0);

    friend void from_json(const engine::Json& json, CarSpecPriceParam& row) {
        row.gameNum = engine::JsonValue(json, "gameNum", row.gameNum);
        row.price = engine::JsonValue(json, "price", row.price);
        row.specPrices = engine::JsonValue(json, "specPrices", row.specPrices);
    }
};

} // namespace Module::Cars
