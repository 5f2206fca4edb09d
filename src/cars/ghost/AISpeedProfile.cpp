/*
 * Builds a ghost's speed profile from one JSON object, so a template can give just the values that
 * differ.
 */
#include "cars/ghost/AISpeedProfile.h"

#include "engine/core/Json.h"

namespace Module::Cars {

AISpeedProfile AISpeedProfile::Read(const engine::Json& data) {
    AISpeedProfile profile;
    // The new profile's own value is the fallback, which keeps the defaults in the struct alone:
    // an empty object gives 1 for topSpeedRate and turboSpeed and 0 for the rest.
    profile.topSpeedRate = engine::JsonValue(data, "topSpeedRate", profile.topSpeedRate);
    profile.maxDistance = engine::JsonValue(data, "maxDistance", profile.maxDistance);
    profile.accelSpeed = engine::JsonValue(data, "accelSpeed", profile.accelSpeed);
    profile.deccelSpeed = engine::JsonValue(data, "deccelSpeed", profile.deccelSpeed);
    profile.frontSpeed = engine::JsonValue(data, "frontSpeed", profile.frontSpeed);
    profile.backSpeed = engine::JsonValue(data, "backSpeed", profile.backSpeed);
    profile.turboSpeed = engine::JsonValue(data, "turboSpeed", profile.turboSpeed);
    profile.minCompetitivity = engine::JsonValue(data, "minCompetitivity", profile.minCompetitivity);
    profile.addCompetitivity = engine::JsonValue(data, "addCompetitivity", profile.addCompetitivity);
    return profile;
}

} // namespace Module::Cars
