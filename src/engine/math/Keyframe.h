#pragma once

#include "engine/core/JsonFwd.h"

namespace engine {

// One key of an AnimationCurve: the value at a time and the slopes arriving at and leaving it.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;

    constexpr Keyframe() = default;
    constexpr Keyframe(float time, float value, float inTangent = 0.0f, float outTangent = 0.0f)
        : time(time), value(value), inTangent(inTangent), outTangent(outTangent) {}

    friend constexpr bool operator==(const Keyframe&, const Keyframe&) = default;
};

void to_json(Json& json, const Keyframe& key);
void from_json(const Json& json, Keyframe& key);

} // namespace engine
