#include "race/track/TrackSettings.h"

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
    current = this;
    view = std::make_shared<const Cars::TrackView>(MakeView());
    Cars::TrackView::Publish(view);
}

void TrackSettings::OnDestroy() {
    Cars::TrackView::Withdraw(view.get());
    if (current.Get() == this) {
        current = nullptr;
    }
}

Cars::TrackView TrackSettings::MakeView() const {
    Cars::TrackView made;
    made.offroadCheckEnabled = offroadCheckEnabled;
    made.offroadRecoverForce = offroadRecoverForce;
    made.xpPercent = xpPercent;
    made.driftMultiplier = driftMultiplier;
    made.comZ = comZ;
    made.atmosphere = atmosphere;
    made.braking = braking;
    made.cautionAngle = cautionAngle;
    made.positionOffset = positionOffset;
    made.positionSpeedFactor = positionSpeedFactor;
    made.rotationOffset = rotationOffset;
    made.rotationSpeedFactor = rotationSpeedFactor;
    for (const auto& [tag, road] : roads) {
        made.roads[static_cast<std::size_t>(tag)] = std::make_shared<const Cars::RoadSurface>(road->Surface());
    }
    return made;
}

std::shared_ptr<const RoadSettings> TrackSettings::GetRoadSettings(RoadTag tag) const {
    auto it = roads.find(tag);
    return it != roads.end() ? it->second : std::make_shared<const RoadSettings>();
}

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
        auto road = std::make_shared<RoadSettings>();
        road->Read(settings);
        roads[static_cast<RoadTag>(tag - RoadTagNames.begin())] = std::move(road);
    }
}

} // namespace Module::Core
