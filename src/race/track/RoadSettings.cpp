/*
 * Answers what one road surface is like by choosing, value by value, between a shared ground and
 * the record's own fields. The handling getters go through HandlingGround(), which
 * overrideSettings can empty; ground type, roughness, sounds and the particle template go through
 * Ground(), which ignores that flag. Both rest on the answer SettingsExists() remembers, so
 * from_json() has to fill the record before the first getter runs. Surface() gathers the results
 * into the record the cars use.
 */
#include "race/track/RoadSettings.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "engine/core/Prefab.h"
#include "engine/render/JsonVectors.h"
#include "race/track/NamedAsset.h"

namespace Module::Core {

namespace {

// The sound curves of a surface without a ground.
const engine::AnimationCurve& FlatVolume() {
    // A single key at time 0 with the value 1. It is built on the first call and kept for the rest
    // of the run, so the returned reference stays valid.
    static const engine::AnimationCurve curve{engine::Keyframe(0.0f, 1.0f)};
    return curve;
}

const engine::AnimationCurve& FlatPitch() {
    static const engine::AnimationCurve curve{engine::Keyframe(1.0f, 0.0f)};
    return curve;
}

} // namespace

bool RoadSettings::SettingsExists() const {
    // The first answer stays: a ground set after a call that found none goes unnoticed, and a copy
    // of the record takes the remembered answer along.
    if (!_settingsExists) {
        _settingsExists = settings.Get() != nullptr;
    }
    return *_settingsExists;
}

const GroundSettings* RoadSettings::Ground() const {
    // A remembered true does not promise a pointer, as Get() is asked anew here; the getters
    // therefore test the result for null.
    return SettingsExists() ? settings.Get() : nullptr;
}

const GroundSettings* RoadSettings::HandlingGround() const {
    // Takes the ground away from the handling getters alone. For example, a record with sideSlide
    // 0.1 on a ground with 0.3 gives 0.3, or 0.1 once it overrides, while the roughness is the
    // ground's in both cases.
    return overrideSettings ? nullptr : Ground();
}

const engine::AnimationCurve& RoadSettings::GetRollingFrictionCurve() const {
    const GroundSettings* ground = HandlingGround();
    // The reference points into the ground or into this record, so it is valid only as long as
    // that owner lives.
    return ground ? ground->rollingFrictionCurve : rollingFrictionCurve;
}

float RoadSettings::GetHandbrakeSideSide() const {
    const GroundSettings* ground = HandlingGround();
    return ground ? ground->handbrakeSideSlide : handbrakeSideSlide;
}

float RoadSettings::GetHandbrakeSpinoutSlip() const {
    const GroundSettings* ground = HandlingGround();
    return ground ? ground->handbrakeSpinout : handbrakeSpinout;
}

float RoadSettings::GetAutoDriftStartLimit() const {
    const GroundSettings* ground = HandlingGround();
    // One limit goes by three names: audoSkidStartLimit in the ground, autoSkidStartLimit here and
    // in the data, and autoDriftStartLimit in Cars::RoadSurface.
    return ground ? ground->audoSkidStartLimit : autoSkidStartLimit;
}

float RoadSettings::GetHandbrakeDuration() const {
    const GroundSettings* ground = HandlingGround();
    return ground ? ground->handbrakeDuration : handbrakeDuration;
}

float RoadSettings::GetSideSlideEffect() const {
    const GroundSettings* ground = HandlingGround();
    return ground ? ground->sideSlide : sideSlide;
}

float RoadSettings::GetSpinoutEffect() const {
    const GroundSettings* ground = HandlingGround();
    return ground ? ground->spinout : spinout;
}

GroundType RoadSettings::GetGround() const {
    const GroundSettings* ground = Ground();
    return ground ? ground->ground : GroundType::Gravel;
}

float RoadSettings::GetRoughness() const {
    const GroundSettings* ground = Ground();
    // The record has no roughness of its own, so without a ground it reports 0.8, next to Gravel
    // from GetGround(), whatever overrideSettings says.
    return ground ? ground->roughness : 0.8f;
}

engine::Prefab* RoadSettings::TireParticlePrefab() const {
    const GroundSettings* ground = Ground();
    // The condition is the whole "ground && tireParticlesEnabled", so the template needs both.
    // tireParticlesEnabledForAI plays no part here.
    return ground && tireParticlesEnabled ? ground->tireParticlePrefab.Get() : nullptr;
}

float RoadSettings::GetSkidSoundStartIndensity() const {
    const GroundSettings* ground = Ground();
    return ground ? ground->soundSettings.skidSoundStartIntensity : 18.0f;
}

bool RoadSettings::GetTireSkidSoundEnabled() const {
    const GroundSettings* ground = Ground();
    return ground && ground->soundSettings.skiddingEnabled;
}

bool RoadSettings::GetTireRollingSoundEnabled() const {
    const GroundSettings* ground = Ground();
    return ground && ground->soundSettings.rollingEnabled;
}

bool RoadSettings::GetTireRollingSoundPlayAlwaysState() const {
    const GroundSettings* ground = Ground();
    return ground && ground->soundSettings.rollingAlwaysPlay;
}

engine::AudioClip* RoadSettings::GetTireRollingClip() const {
    const GroundSettings* ground = Ground();
    return ground ? ground->soundSettings.rollingClip.Get() : nullptr;
}

engine::AudioClip* RoadSettings::GetTireSkidClip() const {
    const GroundSettings* ground = Ground();
    return ground ? ground->soundSettings.skiddingClip.Get() : nullptr;
}

engine::AnimationCurve RoadSettings::GetTireRollingVolumeCurve() const {
    const GroundSettings* ground = Ground();
    return ground ? ground->soundSettings.rollingVolume : FlatVolume();
}

engine::AnimationCurve RoadSettings::GetTireSkidVolumeCurve() const {
    const GroundSettings* ground = Ground();
    return ground ? ground->soundSettings.skiddingVolume : FlatVolume();
}

engine::AnimationCurve RoadSettings::GetTireRollingPitchCurve() const {
    const GroundSettings* ground = Ground();
    return ground ? ground->soundSettings.rollingPitch : FlatPitch();
}

engine::AnimationCurve RoadSettings::GetTireSkidPitchCurve() const {
    const GroundSettings* ground = Ground();
    return ground ? ground->soundSettings.skiddingPitch : FlatPitch();
}

Cars::RoadSurface RoadSettings::Surface() const {
    // Handling, ground type and roughness go through the getters, so the choice between ground and
    // record is already made in the result. The skid mark values have no such choice and come
    // straight from this record.
    Cars::RoadSurface surface;
    surface.ground = GetGround();
    surface.roughness = GetRoughness();
    surface.rollingFrictionCurve = GetRollingFrictionCurve();
    surface.handbrakeDuration = GetHandbrakeDuration();
    surface.sideSlideEffect = GetSideSlideEffect();
    surface.spinoutEffect = GetSpinoutEffect();
    surface.handbrakeSideSlide = GetHandbrakeSideSide();
    surface.handbrakeSpinoutSlip = GetHandbrakeSpinoutSlip();
    surface.autoDriftStartLimit = GetAutoDriftStartLimit();
    surface.skidmarksEnabled = skidmarksEnabled;
    surface.skidmarkRunOnSkid = skidmarkRunOnSkid;
    surface.skidmarkSkidThreshold = skidmarkSkidThreshold;
    surface.skidmarkColor = skidmarkColor;
    return surface;
}

void from_json(const engine::Json& data, RoadSettings& road) {
    // The plain reads pass the field's current value as the fallback, so a missing key leaves the
    // default: data with just a tag keeps handbrakeDuration at 1.0. settings differs, as a missing
    // name clears it.
    road.tag = engine::ReadEnum(data, "tag", RoadTagNames, road.tag);
    road.settings = ReadNamedAsset<GroundSettings>(data, "settings");
    road.overrideSettings = engine::JsonValue(data, "overrideSettings", road.overrideSettings);
    road.handbrakeDuration = engine::JsonValue(data, "handbrakeDuration", road.handbrakeDuration);
    road.autoSkidStartLimit = engine::JsonValue(data, "autoSkidStartLimit", road.autoSkidStartLimit);
    road.sideSlide = engine::JsonValue(data, "sideSlide", road.sideSlide);
    road.handbrakeSideSlide = engine::JsonValue(data, "handbrakeSideSlide", road.handbrakeSideSlide);
    road.spinout = engine::JsonValue(data, "spinout", road.spinout);
    road.handbrakeSpinout = engine::JsonValue(data, "handbrakeSpinout", road.handbrakeSpinout);
    road.rollingFrictionCurve = engine::JsonValue(data, "rollingFrictionCurve", road.rollingFrictionCurve);
    road.screenFXEnabed = engine::JsonValue(data, "screenFXEnabed", road.screenFXEnabed);
    // The key is checked first because data is const, so indexing cannot add a missing one. A
    // value that does not convert to a vector keeps the old range through value_or().
    if (data.is_object() && data.contains("screenDirtColorRange")) {
        road.screenDirtColorRange =
            engine::JsonToVector2(data["screenDirtColorRange"]).value_or(road.screenDirtColorRange);
    }
    road.tireParticlesEnabled = engine::JsonValue(data, "tireParticlesEnabled", road.tireParticlesEnabled);
    road.tireParticlesEnabledForAI =
        engine::JsonValue(data, "tireParticlesEnabledForAI", road.tireParticlesEnabledForAI);
    road.tireParticleColor = engine::ReadColor(data, "tireParticleColor", road.tireParticleColor);
    road.tireParticleIntensity = engine::JsonValue(data, "tireParticleIntensity", road.tireParticleIntensity);
    road.bodyParticlesEnabled = engine::JsonValue(data, "bodyParticlesEnabled", road.bodyParticlesEnabled);
    road.bodyParticleColorMin = engine::ReadColor(data, "bodyParticleColorMin", road.bodyParticleColorMin);
    road.bodyParticleColorMax = engine::ReadColor(data, "bodyParticleColorMax", road.bodyParticleColorMax);
    road.skidmarksEnabled = engine::JsonValue(data, "skidmarksEnabled", road.skidmarksEnabled);
    road.skidmarkRunOnSkid = engine::JsonValue(data, "skidmarkRunOnSkid", road.skidmarkRunOnSkid);
    road.skidmarkSkidThreshold = engine::JsonValue(data, "skidmarkSkidThreshold", road.skidmarkSkidThreshold);
    road.skidmarkColor = engine::ReadColor(data, "skidmarkColor", road.skidmarkColor);
}

} // namespace Module::Core
