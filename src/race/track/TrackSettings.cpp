/*
 * Holds a scene's track settings and turns them into the records that describe its roads to the
 * cars. Deserialize() fills the fields, OnCreate() builds the map of road records from them and
 * publishes a Cars::TrackView made from that map, and OnStart() applies the texture filtering. Map
 * and view hold copies, so a field changed after they are built does not reach them.
 * GetRoadSettings() answers from the map, while the template getters ask WetScreenFX() on each
 * call.
 */
#include "race/track/TrackSettings.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerSettingsData.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/render/Cubemap.h"
#include "engine/render/JsonVectors.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "race/track/NamedAsset.h"

namespace Module::Core {

namespace {

// The anisotropic level of a material's texture, when both exist.
void SetAnisoLevel(const engine::Ref<engine::Material>& material, const char* texture, int level) {
    if (!material) {
        return;
    }
    if (engine::Texture* found = material->GetTexture(texture)) {
        found->SetAnisoLevel(level);
    }
}

} // namespace

TrackSettings* TrackSettings::Instance() {
    return current.Get();
}

void TrackSettings::OnCreate() {
    current = this;
    // The map must exist before MakeView() below, which reads the surfaces through
    // GetRoadSettings(); from an empty map each tag would get default values.
    BuildMap();
    if (skidMark) {
        skidMark->SetTexture("_CubeMap", cubemap.Get());
    }
    // Registered with this object, so OnDestroy() has to remove it, or the event would call an
    // object that is gone.
    PlayerDB::OnTextureFilteringChanged.Add(this, &TrackSettings::SetTextureFiltering);
    view = std::make_shared<const Cars::TrackView>(MakeView());
    Cars::TrackView::Publish(view);
}

void TrackSettings::OnStart() {
    SetTextureFiltering();
}

void TrackSettings::OnDestroy() {
    PlayerDB::OnTextureFilteringChanged.Remove(this, &TrackSettings::SetTextureFiltering);
    Cars::TrackView::Withdraw(view.get());
    // A scene's track settings that go after the next scene's came leave those in place.
    if (current.Get() == this) {
        current = nullptr;
    }
}

void TrackSettings::BuildMap() {
    map.clear();
    const ScreenFXSettings* screenFX = WetScreenFX();
    for (const RoadSettings& road : roadSettings) {
        // The record is a copy, so the loaded roadSettings keep their own dirt range. Of two
        // surfaces with the same tag the later one stays in the map.
        auto record = std::make_shared<RoadSettings>(road);
        if (screenFX) {
            // In the wet the range is replaced even when the effects have no entry for the tag: a
            // road with the default (0, 0.8) then gets (0, 0).
            record->screenDirtColorRange = screenFX->GetScreenDirtIntensityRange(road.tag);
        }
        map[road.tag] = std::move(record);
    }
    // Nothing marks or throws particles in the air, whatever the scene says.
    auto air = std::make_shared<RoadSettings>();
    air->tag = RoadTag::Air;
    air->tireParticlesEnabled = false;
    air->tireParticlesEnabledForAI = false;
    air->bodyParticlesEnabled = false;
    air->skidmarksEnabled = false;
    // In the air the cars keep their own handling: a car lifts its inside wheels through a drift and then votes the
    // air, and a road record's gentler slides there throw it off the road.
    const Cars::RoadSurface carsOwn;
    // These values reach the published view as they are: the air record has no ground, so
    // HandlingGround() is null and Surface() reads the record's own fields. Giving it a ground
    // would undo them.
    air->handbrakeDuration = carsOwn.handbrakeDuration;
    air->autoSkidStartLimit = carsOwn.autoDriftStartLimit;
    air->sideSlide = carsOwn.sideSlideEffect;
    air->handbrakeSideSlide = carsOwn.handbrakeSideSlide;
    air->spinout = carsOwn.spinoutEffect;
    air->handbrakeSpinout = carsOwn.handbrakeSpinoutSlip;
    // Stored after the loop, so it replaces an Air record from the scene.
    map[RoadTag::Air] = std::move(air);
}

std::shared_ptr<const RoadSettings> TrackSettings::GetRoadSettings(RoadTag tag) const {
    const auto it = map.find(tag);
    // The result is never null: a tag without a record gets a fresh default one on each call. Its
    // own tag then reads Road, whatever was asked for.
    return it != map.end() ? it->second : std::make_shared<const RoadSettings>();
}

const ScreenFXSettings* TrackSettings::WetScreenFX() const {
    // BuildMap() and the three template getters share this test, so on a track that is not wet the
    // getters return null even when fXSettings is set.
    return IsWetAtmosphere() ? fXSettings.Get() : nullptr;
}

engine::Prefab* TrackSettings::GetScreenDirtPrefab() const {
    const ScreenFXSettings* screenFX = WetScreenFX();
    return screenFX ? screenFX->screenDirtPrefab.Get() : nullptr;
}

engine::Prefab* TrackSettings::GetScreenDropPrefab() const {
    const ScreenFXSettings* screenFX = WetScreenFX();
    return screenFX ? screenFX->screenDropPrefab.Get() : nullptr;
}

engine::Prefab* TrackSettings::GetParticle3D() const {
    const ScreenFXSettings* screenFX = WetScreenFX();
    return screenFX ? screenFX->particle3DPrefab.Get() : nullptr;
}

void TrackSettings::SetTextureFiltering() {
    // The player's settings are asked only for a scene that has materials to filter.
    if (!props && !terrain && !alpha) {
        return;
    }
    const bool filtering = PlayerDB::Settings().TextureFilteringEnabled();
    SetAnisoLevel(props, "_MainTex", filtering ? 4 : 2);
    // Without filtering the terrain drops to 1, which means no anisotropy, while the other
    // textures stay at 2.
    SetAnisoLevel(terrain, "_MainTex", filtering ? 4 : 1);
    SetAnisoLevel(alpha, "_MainTex", filtering ? 4 : 2);
    // If both slots of alpha hold the same texture, this later call decides its level.
    SetAnisoLevel(alpha, "_Alpha", filtering ? 5 : 2);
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
    for (std::size_t tag = 0; tag < made.roads.size(); ++tag) {
        // The index is the tag's numeric value, so each slot is filled; a tag without a record
        // gets the default surface, for example a sideSlideEffect of 0.1 and a roughness of 0.8.
        made.roads[tag] =
            std::make_shared<const Cars::RoadSurface>(GetRoadSettings(static_cast<RoadTag>(tag))->Surface());
    }
    return made;
}

void TrackSettings::Deserialize(const engine::Json& data) {
    // Assets read by name become null when their key is missing, whereas the plain values keep
    // what they held.
    props = ReadNamedAsset<engine::Material>(data, "props");
    terrain = ReadNamedAsset<engine::Material>(data, "terrain");
    alpha = ReadNamedAsset<engine::Material>(data, "alpha");
    skidMark = ReadNamedAsset<engine::Material>(data, "skidMark");
    hasTunnel = engine::JsonValue(data, "hasTunnel", hasTunnel);
    dynamicShadow = engine::JsonValue(data, "dynamicShadow", dynamicShadow);
    atmosphere = engine::ReadEnum(data, "atmosphere", AtmosphereNames, atmosphere);
    offroadCheckEnabled = engine::JsonValue(data, "offroadCheckEnabled", offroadCheckEnabled);
    offroadRecoverForce = engine::JsonValue(data, "offroadRecoverForce", offroadRecoverForce);
    driftMultiplier = engine::JsonValue(data, "driftMultiplier", driftMultiplier);
    xpPercent = engine::JsonValue(data, "xpPercent", xpPercent);
    comZ = engine::JsonValue(data, "comZ", comZ);
    cubemap = ReadNamedAsset<engine::Cubemap>(data, "cubemap");
    frameBufferColor = engine::ReadColor(data, "frameBufferColor", frameBufferColor);
    fXSettings = ReadNamedAsset<ScreenFXSettings>(data, "fXSettings");
    bodyDirtColor = engine::ReadColor(data, "bodyDirtColor", bodyDirtColor);
    bodyDustEnabled = engine::JsonValue(data, "bodyDustEnabled", bodyDustEnabled);
    bodyDustPrefab = ReadNamedAsset<engine::Prefab>(data, "bodyDustPrefab");
    braking = engine::JsonValue(data, "braking", braking);
    cautionAngle = engine::JsonValue(data, "cautionAngle", cautionAngle);
    positionOffset = engine::JsonValue(data, "positionOffset", positionOffset);
    positionSpeedFactor = engine::JsonValue(data, "positionSpeedFactor", positionSpeedFactor);
    rotationOffset = engine::JsonValue(data, "rotationOffset", rotationOffset);
    rotationSpeedFactor = engine::JsonValue(data, "rotationSpeedFactor", rotationSpeedFactor);
    roadSettings.clear();
    const engine::Json roads = engine::JsonValue(data, "roadSettings", engine::Json::array());
    // The road list is read last, so returning here skips no other field. BuildMap() then makes a
    // map with just the Air record.
    if (!roads.is_array()) {
        engine::Log::Warning(
            "Track settings have road settings that are no list; the track has no surfaces of its own");
        return;
    }
    for (const engine::Json& road : roads) {
        roadSettings.push_back(road.get<RoadSettings>());
    }
}

} // namespace Module::Core
