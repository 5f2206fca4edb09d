#pragma once

#include "engine/core/Json.h"
#include "engine/math/Color.h"
#include "engine/math/Vector2.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Module::Cars {

// A track's surroundings as a height field, in the track's space: `columns` x `rows` heights, `cell` metres apart,
// row by row from `origin` (x, z) along +x, then +z. Each cell is two triangles split from its (0, 0) corner to its
// (1, 1) corner. Drawn with `material`, tinted towards `steepColor` on steep ground and towards `highColor` above
// `highFrom` metres; an optional flat water plane covers the whole field at `water.height`.
//   {"origin": [x, z], "cell": 16, "columns": 80, "rows": 60, "heights": [...], "material": "<material>",
//    "steepColor": [r, g, b, a], "highColor": [...], "highFrom": 40, "water": {"height": -2, "material": "<material>"}}
struct TerrainData {
    struct Water {
        float height = 0.0f;
        std::string material;
    };

    // Bounds the field's memory whatever a file says.
    static constexpr int MaxSide = 1024;

    engine::Vector2 origin;
    float cell = 16.0f;
    int columns = 0;
    int rows = 0;
    std::vector<float> heights;
    std::string material;
    engine::Color steepColor = engine::Color::White();
    engine::Color highColor = engine::Color::White();
    // No height tint below this; none at all when not set.
    std::optional<float> highFrom;
    std::optional<Water> water;

    float HeightAt(int column, int row) const { return heights[static_cast<std::size_t>(row * columns + column)]; }

    // Nothing, with a logged reason naming `origin`, when the data is not a usable field.
    static std::optional<TerrainData> Read(const engine::Json& data, std::string_view origin);
};

} // namespace Module::Cars
