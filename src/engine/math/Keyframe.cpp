/*
 * Converts a Keyframe to and from a JSON object; both directions must use the same four names.
 */
#include "engine/math/Keyframe.h"

#include "engine/core/Json.h"

namespace engine {

void to_json(Json& json, const Keyframe& key) {
    json = Json{{"time", key.time}, {"value", key.value}, {"inTangent", key.inTangent}, {"outTangent", key.outTangent}};
}

void from_json(const Json& json, Keyframe& key) {
    // A default Keyframe supplies the fallbacks, so the defaults are kept in the struct alone.
    Keyframe fallback;
    key.time = JsonValue(json, "time", fallback.time);
    key.value = JsonValue(json, "value", fallback.value);
    key.inTangent = JsonValue(json, "inTangent", fallback.inTangent);
    key.outTangent = JsonValue(json, "outTangent", fallback.outTangent);
}

} // namespace engine
