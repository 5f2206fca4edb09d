/*
 * Reads a track's height field from JSON and checks it before anything is built from it. The
 * grid's shape comes first, then each height, and only then the optional looks and water. A fault
 * in the grid or heights rejects the whole field, so callers get a field whose heights match its
 * dimensions or nothing.
 */
#include "cars/track/TerrainData.h"

#include "engine/core/Log.h"
#include "engine/render/JsonVectors.h"

#include <algorithm>
#include <cmath>

namespace Module::Cars {

using engine::JsonValue;
using engine::Log;

std::optional<TerrainData> TerrainData::Read(const engine::Json& data, std::string_view origin) {
    TerrainData terrain;
    const auto corner = engine::JsonToVector2(data.value("origin", engine::Json()));
    // A missing cell keeps the 16 m default, while missing columns or rows become 0 and fail the
    // size check.
    terrain.cell = JsonValue(data, "cell", terrain.cell);
    terrain.columns = JsonValue(data, "columns", 0);
    terrain.rows = JsonValue(data, "rows", 0);
    const auto heights = data.find("heights");
    const bool sized = terrain.columns >= 2 && terrain.rows >= 2 && terrain.columns <= MaxSide &&
                       terrain.rows <= MaxSide && terrain.cell > 0.0f && std::isfinite(terrain.cell);
    // The size test has to come before the product: with both sides at most 1024 it can't exceed
    // 1,048,576, so the int multiplication can't overflow. An 80 x 60 field needs exactly 4800
    // heights.
    if (!corner || !sized || heights == data.end() || !heights->is_array() ||
        heights->size() != static_cast<std::size_t>(terrain.columns * terrain.rows)) {
        Log::Warning("Track '{}': the terrain needs an \"origin\", a positive \"cell\", \"columns\" and \"rows\" of 2 "
                     "to {} and as many \"heights\"; none laid",
                     origin, MaxSide);
        return std::nullopt;
    }
    terrain.origin = *corner;
    terrain.heights.reserve(heights->size());
    for (const engine::Json& height : *heights) {
        // One bad height rejects the field; skipping it would shift all later heights by one
        // place.
        if (!height.is_number() || !std::isfinite(height.get<float>())) {
            Log::Warning("Track '{}': the terrain has a height that is not a number; none laid", origin);
            return std::nullopt;
        }
        terrain.heights.push_back(height.get<float>());
    }
    terrain.material = JsonValue<std::string>(data, "material", "");
    terrain.steepColor = engine::ReadColor(data, "steepColor", terrain.steepColor);
    terrain.highColor = engine::ReadColor(data, "highColor", terrain.highColor);
    // Set only when the key is present, so a tint starting at height 0 stays distinct from no
    // height tint.
    if (data.contains("highFrom")) {
        terrain.highFrom = JsonValue(data, "highFrom", 0.0f);
    }
    if (const auto water = data.find("water"); water != data.end() && water->is_object()) {
        terrain.water = Water{JsonValue(*water, "height", 0.0f), JsonValue<std::string>(*water, "material", "")};
    }
    return terrain;
}

} // namespace Module::Cars
