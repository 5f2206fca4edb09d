/*
 * Loads a ground's settings from JSON. Plain values and curves are read with the field's present
 * value as fallback, so partial data keeps the defaults.
 */
#include "race/track/GroundSettings.h"

#include "engine/core/Json.h"
#include "engine/core/JsonEnum.h"
#include "race/track/NamedAsset.h"

namespace Module::Core {

bool GroundSettings::Deserialize(const engine::Json& data) {
    // Anything but an object is refused before a field is touched, so a failed load leaves the
    // settings as they were.
    if (!data.is_object()) {
        return false;
    }
    ground = engine::ReadEnum(data, "ground", GroundTypeNames, ground);
    rollingFrictionCurve = engine::JsonValue(data, "rollingFrictionCurve", rollingFrictionCurve);
    soundSettings = engine::JsonValue(data, "soundSettings", soundSettings);
    // No fallback is passed here: the result of the name lookup replaces the prefab.
    tireParticlePrefab = ReadNamedAsset<engine::Prefab>(data, "tireParticlePrefab");
    roughness = engine::JsonValue(data, "roughness", roughness);
    handbrakeDuration = engine::JsonValue(data, "handbrakeDuration", handbrakeDuration);
    audoSkidStartLimit = engine::JsonValue(data, "audoSkidStartLimit", audoSkidStartLimit);
    sideSlide = engine::JsonValue(data, "sideSlide", sideSlide);
    handbrakeSideSlide = engine::JsonValue(data, "handbrakeSideSlide", handbrakeSideSlide);
    spinout = engine::JsonValue(data, "spinout", spinout);
    handbrakeSpinout = engine::JsonValue(data, "handbrakeSpinout", handbrakeSpinout);
    return true;
}

} // namespace Module::Core
