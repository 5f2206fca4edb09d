#pragma once

#include "cars/race/Atmosphere.h"
#include "cars/race/TrackView.h"
#include "cars/wheels/RoadTag.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "race/track/RoadSettings.h"
#include "race/track/ScreenFXSettings.h"

#include <map>
#include <memory>
#include <vector>

namespace engine {
class Cubemap;
class Material;
class Prefab;
} // namespace engine

namespace Module::Core {

// The race scene's track: its weather, render materials and reflection cubemap, the values the cars' modules read
// when a car is set up, and its road surfaces by road tag. The cars read it through the view it publishes when it
// is created.
// Data: {"props", "terrain", "alpha", "skidMark" (material names), "hasTunnel", "dynamicShadow", "atmosphere" (name),
// "offroadCheckEnabled", "offroadRecoverForce", "driftMultiplier", "xpPercent", "comZ", "cubemap" (name),
// "frameBufferColor", "fXSettings" (screen-effects name), "bodyDirtColor", "bodyDustEnabled", "bodyDustPrefab"
// (template name), "braking", "cautionAngle",
// "positionOffset", "positionSpeedFactor", "rotationOffset", "rotationSpeedFactor", "roadSettings": [{road}]}.
class TrackSettings : public engine::Component {
public:
    static constexpr const char* TypeName = "TrackSettings";

    engine::Ref<engine::Material> props;
    engine::Ref<engine::Material> terrain;
    engine::Ref<engine::Material> alpha;
    engine::Ref<engine::Material> skidMark;
    bool hasTunnel = false;
    bool dynamicShadow = true;
    Atmosphere atmosphere = Atmosphere::Sunny;
    bool offroadCheckEnabled = false;
    float offroadRecoverForce = 430000.0f;
    float driftMultiplier = 0.0f;
    float xpPercent = 1.0f;
    // The forward shift of the cars' centre of mass.
    float comZ = 0.0f;
    engine::Ref<engine::Cubemap> cubemap;
    engine::Color frameBufferColor{0.5f, 0.5f, 0.5f, 1.0f};
    engine::Ref<ScreenFXSettings> fXSettings;
    engine::Color bodyDirtColor{0.5f, 0.5f, 0.5f, 1.0f};
    // The dust plume behind each car's body.
    bool bodyDustEnabled = false;
    engine::Ref<engine::Prefab> bodyDustPrefab;
    float braking = 0.32f;
    float cautionAngle = 60.0f;
    float positionOffset = 18.0f;
    float positionSpeedFactor = 0.12f;
    float rotationOffset = 20.0f;
    float rotationSpeedFactor = 0.3f;
    std::vector<RoadSettings> roadSettings;

    // The track settings of the loaded race scene; null while none is loaded.
    static TrackSettings* Instance();

    bool IsWetAtmosphere() const { return atmosphere != Atmosphere::Sunny; }
    bool DynamicShadowEnabled() const { return atmosphere == Atmosphere::Sunny && dynamicShadow; }
    bool RoadShadowEnabled() const { return atmosphere == Atmosphere::Sunny || hasTunnel; }

    // The surface of the tag; a new default record when the track has none for it.
    std::shared_ptr<const RoadSettings> GetRoadSettings(RoadTag tag) const;
    // The screen effects' templates in wet weather; none in the sun or without screen effects.
    engine::Prefab* GetScreenDirtPrefab() const;
    engine::Prefab* GetScreenDropPrefab() const;
    engine::Prefab* GetParticle3D() const;
    // Gives the scene materials' textures the anisotropic filtering level of the player's texture-filtering setting.
    void SetTextureFiltering();

    void Deserialize(const engine::Json& data) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    void BuildMap();
    Cars::TrackView MakeView() const;
    const ScreenFXSettings* WetScreenFX() const;

    static inline engine::Ref<TrackSettings> current;
    std::map<RoadTag, std::shared_ptr<const RoadSettings>> map;
    std::shared_ptr<const Cars::TrackView> view;
};

} // namespace Module::Core
