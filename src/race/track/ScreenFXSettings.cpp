/*
 * Loads a track's weather effects for the screen and looks up how much dirt a road surface puts on
 * it. Deserialize() rebuilds the list in data order and GetScreenDirtIntensityRange() walks it
 * from the front, so of two entries for one tag the earlier counts.
 */
#include "race/track/ScreenFXSettings.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/render/JsonVectors.h"
#include "race/track/NamedAsset.h"

namespace Module::Core {

engine::Vector2 ScreenFXSettings::GetScreenDirtIntensityRange(RoadTag tag) const {
    for (const ScreenDirtSettings& entry : screenDirtSettings) {
        if (entry.roadTag == tag) {
            return entry.dirtIntensity;
        }
    }
    return engine::Vector2::Zero();
}

bool ScreenFXSettings::Deserialize(const engine::Json& data) {
    // Anything but an object is refused before a field changes; a screenDirtSettings that is no
    // list still counts as loaded, with no entries.
    if (!data.is_object()) {
        return false;
    }
    screenDirtPrefab = ReadNamedAsset<engine::Prefab>(data, "screenDirtPrefab");
    screenDropPrefab = ReadNamedAsset<engine::Prefab>(data, "screenDropPrefab");
    particle3DPrefab = ReadNamedAsset<engine::Prefab>(data, "particle3DPrefab");
    screenDirtSettings.clear();
    const engine::Json entries = engine::JsonValue(data, "screenDirtSettings", engine::Json::array());
    if (!entries.is_array()) {
        return true;
    }
    for (const engine::Json& entry : entries) {
        ScreenDirtSettings dirt;
        dirt.roadTag = engine::ReadEnum(entry, "roadTag", RoadTagNames, dirt.roadTag);
        const auto intensity = entry.is_object() && entry.contains("dirtIntensity")
                                   ? engine::JsonToVector2(entry["dirtIntensity"])
                                   : std::nullopt;
        dirt.dirtIntensity = intensity.value_or(dirt.dirtIntensity);
        // An entry without a usable range is added with the default one, and so hides a later
        // entry for the same tag.
        screenDirtSettings.push_back(dirt);
    }
    return true;
}

} // namespace Module::Core
