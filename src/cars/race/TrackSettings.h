#pragma once

#include "cars/race/RoadSettings.h"
#include "cars/wheels/RoadTag.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>

namespace Module::Core {

enum class Atmosphere : std::uint8_t { Sunny = 0, Rainy = 1, Snowy = 2 };
inline constexpr std::array<const char*, 3> AtmosphereNames{"Sunny", "Rainy", "Snowy"};

// The track scene's settings that the cars read: recovery, experience and steering factors, the assists' braking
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
    void SetRoadSettings(RoadTag tag, std::shared_ptr<const RoadSettings> settings);

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;

private:
    // The first live track settings; asked for many times a step, so they register rather than being searched for.
    static inline engine::Ref<TrackSettings> current;
    std::map<RoadTag, std::shared_ptr<const RoadSettings>> roads;
};

} // namespace Module::Core
