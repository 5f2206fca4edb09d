/*
 * Reads a ground's tyre sounds from JSON into an existing settings object, whose present flags,
 * numbers and curves serve as the fallbacks.
 */
#include "race/track/GroundTireSoundSettings.h"

#include "engine/core/Json.h"
#include "race/track/NamedAsset.h"

namespace Module::Core {

// Sits in the struct's namespace so that argument-dependent lookup can find it when JSON is
// converted to this type.
void from_json(const engine::Json& data, GroundTireSoundSettings& settings) {
    settings.rollingEnabled = engine::JsonValue(data, "rollingEnabled", settings.rollingEnabled);
    settings.rollingAlwaysPlay = engine::JsonValue(data, "rollingAlwaysPlay", settings.rollingAlwaysPlay);
    // Unlike the values around them, the two clips get no fallback; the lookup result replaces the
    // field.
    settings.rollingClip = ReadNamedAsset<engine::AudioClip>(data, "rollingClip");
    settings.rollingVolume = engine::JsonValue(data, "rollingVolume", settings.rollingVolume);
    settings.rollingPitch = engine::JsonValue(data, "rollingPitch", settings.rollingPitch);
    settings.skiddingEnabled = engine::JsonValue(data, "skiddingEnabled", settings.skiddingEnabled);
    settings.skidSoundStartIntensity =
        engine::JsonValue(data, "skidSoundStartIntensity", settings.skidSoundStartIntensity);
    settings.skiddingClip = ReadNamedAsset<engine::AudioClip>(data, "skiddingClip");
    settings.skiddingVolume = engine::JsonValue(data, "skiddingVolume", settings.skiddingVolume);
    settings.skiddingPitch = engine::JsonValue(data, "skiddingPitch", settings.skiddingPitch);
}

} // namespace Module::Core
