#pragma once

#include "engine/core/JsonFwd.h"
#include "engine/math/Keyframe.h"

#include <initializer_list>
#include <vector>

namespace engine {

// A float over time through keys, cubic Hermite between them; held at the first and last value outside them.
// A key with an infinite tangent holds its value until the next key (a step).
class AnimationCurve {
public:
    AnimationCurve() = default;
    AnimationCurve(std::initializer_list<Keyframe> keys);
    explicit AnimationCurve(std::vector<Keyframe> keys);

    static AnimationCurve Linear(float timeStart, float valueStart, float timeEnd, float valueEnd);
    static AnimationCurve Constant(float timeStart, float timeEnd, float value);
    static AnimationCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    // 0 without keys, the key's value with one.
    float Evaluate(float time) const;

    // The index the key went to, or -1 when a key already sits at that time (or the time is not finite).
    int AddKey(const Keyframe& key);
    int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
    const std::vector<Keyframe>& Keys() const { return keys_; }
    // Sorts the keys; of keys at equal times only the first stays, keys at non-finite times are dropped.
    void SetKeys(std::vector<Keyframe> keys);
    int Length() const { return static_cast<int>(keys_.size()); }

    friend bool operator==(const AnimationCurve&, const AnimationCurve&) = default;

private:
    std::vector<Keyframe> keys_; // sorted by time, no two at the same time
};

void to_json(Json& json, const AnimationCurve& curve);
void from_json(const Json& json, AnimationCurve& curve);

} // namespace engine
