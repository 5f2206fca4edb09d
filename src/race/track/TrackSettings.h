#pragma once

#include "cars/race/Atmosphere.h"
#include "cars/race/TrackView.h"
#include "cars/wheels/RoadTag.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "race/track/RoadSettings.h"

#include <map>
#include <memory>

namespace Module::Core {

// The track scene's settings, of which the cars read: recovery, experience and steering factors, the assists' braking
// and caution, the trackers' look-ahead, and the road settings of each road tag.
// Data: {"offroadCheckEnabled", "offroadRecoverForce", "xpPercent", "driftMultiplier", "comZ", "atmosphere" (name),
// "braking", "cautionAngle", "positionOffset", "positionSpeedFactor", "rotationOffset", "rotationSpeedFactor",
// "roads": {"<road tag>": {road settings}}}.
class TrackSettings : public engine::Component {
public:
    static constexpr const char* TypeName = "TrackSettings";

    bool offroadCheckEnabled = false;
    float offroadRecoverForce = 0.0f;
    float xpPercent = 0.0f;
    float driftMultiplier = 0.0f;
    float comZ = 0.0f;
    Atmosphere atmosphere = Atmosphere::Sunny;
    float braking = 0.0f;
    float cautionAngle = 0.0f;
    float positionOffset = 0.0f;
    float positionSpeedFactor = 0.0f;
    float rotationOffset = 0.0f;
    float rotationSpeedFactor = 0.0f;

    // The track settings of the loaded scenes; null outside a track.
    static TrackSettings* Instance();

    // The road's settings for the tag; a new default one when the track has none for it.
    std::shared_ptr<const RoadSettings> GetRoadSettings(RoadTag tag) const;

    void Deserialize(const engine::Json& data) override;

protected:
    // Hands the cars their view of the track.
    void OnCreate() override;
    void OnDestroy() override;

private:
    Cars::TrackView MakeView() const;

    // The latest live track settings.
    static inline engine::Ref<TrackSettings> current;
    std::map<RoadTag, std::shared_ptr<const RoadSettings>> roads;
    std::shared_ptr<const Cars::TrackView> view;
};

} // namespace Module::Core
