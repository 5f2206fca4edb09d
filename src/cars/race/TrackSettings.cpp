/*
 * Keeps the track-wide numbers and a map of road settings by tag, filled from scene data and
 * looked up later through a static reference. The first component created registers itself, and
 * Instance hands out a plain pointer to it, so callers must expect null. Road settings are shared
 * as const objects, so a caller can keep one after its map entry is replaced.
 */
#include "cars/race/TrackSettings.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <string>

namespace Module::Core {

TrackSettings* TrackSettings::Instance() {
    return current.Get();
}

void TrackSettings::OnCreate() {
    if (!current) {
        current = this;
    }
}

// The default made for a missing tag is not stored, so two such calls give two separate objects.
std::shared_ptr<const RoadSettings> TrackSettings::GetRoadSettings(RoadTag tag) const {
    auto it = roads.find(tag);
    return it != roads.end() ? it->second : std::make_shared<const RoadSettings>();
}

void TrackSettings::SetRoadSettings(RoadTag tag, std::shared_ptr<const RoadSettings> settings) {
    roads[tag] = std::move(settings);
}

// Each field passes its present value as the fallback, so a key left out keeps what was there.
void TrackSettings::Deserialize(const engine::Json& data) {
    offroadCheckEnabled = engine::JsonValue(data, "offroadCheckEnabled", offroadCheckEnabled);
    offroadRecoverForce = engine::JsonValue(data, "offroadRecoverForce", offroadRecoverForce);
    xpPercent = engine::JsonValue(data, "xpPercent", xpPercent);
    driftMultiplier = engine::JsonValue(data, "driftMultiplier", driftMultiplier);
    comZ = engine::JsonValue(data, "comZ", comZ);
    atmosphere = engine::ReadEnum(data, "atmosphere", AtmosphereNames, atmosphere);
    braking = engine::JsonValue(data, "braking", braking);
    cautionAngle = engine::JsonValue(data, "cautionAngle", cautionAngle);
    positionOffset = engine::JsonValue(data, "positionOffset", positionOffset);
    positionSpeedFactor = engine::JsonValue(data, "positionSpeedFactor", positionSpeedFactor);
    rotationOffset = engine::JsonValue(data, "rotationOffset", rotationOffset);
    rotationSpeedFactor = engine::JsonValue(data, "rotationSpeedFactor", rotationSpeedFactor);
    const engine::Json roadData = engine::JsonValue(data, "roads", engine::Json::object());
    if (!roadData.is_object()) {
        return;
    }
    for (const auto& [name, settings] : roadData.items()) {
        const auto tag = std::find(RoadTagNames.begin(), RoadTagNames.end(), name);
        if (tag == RoadTagNames.end()) {
            engine::Log::Warning("Track settings name an unknown road tag '{}'; skipped", name);
            continue;
        }
        // A fresh object replaces the tag's former settings whole instead of patching them; tags
        // the data does not name keep theirs.
        auto road = std::make_shared<RoadSettings>();
        road->Read(settings);
        // The position in RoadTagNames becomes the enum value, so that array must keep the order
        // of RoadTag.
        roads[static_cast<RoadTag>(tag - RoadTagNames.begin())] = std::move(road);
    }
}

} // namespace Module::Core
