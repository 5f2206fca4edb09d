/*
 * Fills a group's speed profile from JSON, with each field's present value as the fallback. The
 * profile type goes through ContentRead::Enum, so it may be written by name or by number, and an
 * unknown name or a number outside 0 to 3 leaves it as it was.
 */
#include "cars/catalogue/CarSpeedGroupSettings.h"

#include "cars/catalogue/ContentRead.h"
#include "engine/core/Json.h"

namespace Module::Cars {

void from_json(const engine::Json& json, CarSpeedGroupSettings& settings) {
    settings.speedProfileType =
        ContentRead::Enum(json, "speedProfileType", settings.speedProfileType, CarSpeedProfileTypeNames);
    settings.driftPtsMultiplier = engine::JsonValue(json, "driftPtsMultiplier", settings.driftPtsMultiplier);
    settings.turboEnginePower = engine::JsonValue(json, "turboEnginePower", settings.turboEnginePower);
    settings.brakeTorque = engine::JsonValue(json, "brakeTorque", settings.brakeTorque);
    settings.camDistance = engine::JsonValue(json, "camDistance", settings.camDistance);
    settings.levelTimeDiff = engine::JsonValue(json, "levelTimeDiff", settings.levelTimeDiff);
    settings.upgrades = engine::JsonValue(json, "upgrades", settings.upgrades);
}

} // namespace Module::Cars
