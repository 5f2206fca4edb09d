#include "race/track/RoadSettings.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"

namespace Module::Core {

void RoadSettings::Read(const engine::Json& data) {
    if (data.contains("ground")) {
        ground = engine::ReadEnum(data, "ground", GroundTypeNames, GroundType::Gravel);
    }
    if (data.contains("roughness")) {
        roughness = engine::JsonValue(data, "roughness", 0.8f);
    }
    rollingFrictionCurve = engine::JsonValue(data, "rollingFrictionCurve", rollingFrictionCurve);
    handbrakeDuration = engine::JsonValue(data, "handbrakeDuration", handbrakeDuration);
    sideSlideEffect = engine::JsonValue(data, "sideSlideEffect", sideSlideEffect);
    spinoutEffect = engine::JsonValue(data, "spinoutEffect", spinoutEffect);
    handbrakeSideSlide = engine::JsonValue(data, "handbrakeSideSlide", handbrakeSideSlide);
    handbrakeSpinoutSlip = engine::JsonValue(data, "handbrakeSpinoutSlip", handbrakeSpinoutSlip);
    autoDriftStartLimit = engine::JsonValue(data, "autoDriftStartLimit", autoDriftStartLimit);
    skidmarksEnabled = engine::JsonValue(data, "skidmarksEnabled", skidmarksEnabled);
    skidmarkRunOnSkid = engine::JsonValue(data, "skidmarkRunOnSkid", skidmarkRunOnSkid);
    skidmarkSkidThreshold = engine::JsonValue(data, "skidmarkSkidThreshold", skidmarkSkidThreshold);
}

Cars::RoadSurface RoadSettings::Surface() const {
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
    return surface;
}

} // namespace Module::Core
