#pragma once

#include "cars/wheels/RoadTag.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"
#include "engine/core/Prefab.h"
#include "engine/math/Vector2.h"
#include "engine/resources/Asset.h"

#include <vector>

namespace Module::Core {

// A track's weather effects on the screen: the templates of the screen dirt, the rain drops on the screen and the 3D
// weather particles, and how dirty the screen gets on each road surface.
// Data: {"screenDirtPrefab", "screenDropPrefab", "particle3DPrefab" (template names),
// "screenDirtSettings": [{"roadTag" (name), "dirtIntensity": [min, max]}]}.
class ScreenFXSettings : public engine::Asset {
public:
    struct ScreenDirtSettings {
        RoadTag roadTag = RoadTag::Road;
        engine::Vector2 dirtIntensity;
    };

    engine::Ref<engine::Prefab> screenDirtPrefab;
    engine::Ref<engine::Prefab> screenDropPrefab;
    engine::Ref<engine::Prefab> particle3DPrefab;
    std::vector<ScreenDirtSettings> screenDirtSettings;

    // The dirt intensity range of the first entry for the tag; (0, 0) when there is none.
    engine::Vector2 GetScreenDirtIntensityRange(RoadTag tag) const;

    bool Deserialize(const engine::Json& data) override;
};

} // namespace Module::Core
