/*
 * Evaluates a float curve through keys and converts it to and from JSON. Constructors, factories
 * and from_json all pass their keys through SetKeys, and AddKey inserts in place, so the list
 * stays sorted with distinct, finite times. Evaluate relies on that order for its binary search
 * and for a span above zero.
 */
#include "engine/math/AnimationCurve.h"

#include "engine/core/Json.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

bool EarlierThan(const Keyframe& a, const Keyframe& b) {
    return a.time < b.time;
}

// Two keys with the given slope at both ends, or one key when the times coincide.
AnimationCurve TwoKeys(float timeStart, float valueStart, float timeEnd, float valueEnd, float tangent) {
    if (timeStart == timeEnd) {
        return AnimationCurve{Keyframe(timeStart, valueStart)};
    }
    // The outer tangents can be 0 because Evaluate holds the end values there.
    return AnimationCurve{Keyframe(timeStart, valueStart, 0.0f, tangent), Keyframe(timeEnd, valueEnd, tangent, 0.0f)};
}

float Hermite(const Keyframe& from, const Keyframe& to, float time) {
    // A step: the value holds until the next key's time. Computing on with an infinite tangent
    // would give infinity or NaN.
    if (!std::isfinite(from.outTangent) || !std::isfinite(to.inTangent)) {
        return from.value;
    }
    float span = to.time - from.time;
    float s = (time - from.time) / span;
    float s2 = s * s;
    float s3 = s2 * s;
    // Tangents are slopes per unit of time, so they are scaled by span. From (0, 0) to (2, 10) at
    // time 0.5, s is 0.25: zero tangents give 1.5625, tangents of 5 give 2.5, the straight line.
    return (2.0f * s3 - 3.0f * s2 + 1.0f) * from.value + (s3 - 2.0f * s2 + s) * span * from.outTangent +
           (-2.0f * s3 + 3.0f * s2) * to.value + (s3 - s2) * span * to.inTangent;
}

} // namespace

AnimationCurve::AnimationCurve(std::initializer_list<Keyframe> keys) : AnimationCurve(std::vector<Keyframe>(keys)) {}

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) {
    SetKeys(std::move(keys));
}

AnimationCurve AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    float slope = timeStart == timeEnd ? 0.0f : (valueEnd - valueStart) / (timeEnd - timeStart);
    return TwoKeys(timeStart, valueStart, timeEnd, valueEnd, slope);
}

AnimationCurve AnimationCurve::Constant(float timeStart, float timeEnd, float value) {
    return TwoKeys(timeStart, value, timeEnd, value, 0.0f);
}

AnimationCurve AnimationCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return TwoKeys(timeStart, valueStart, timeEnd, valueEnd, 0.0f);
}

float AnimationCurve::Evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    if (!(time > keys_.front().time)) { // NaN lands here too
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // Time now lies strictly between the first and last key, so next has a key before it and is
    // not end(). At exactly a key's time that key becomes the left one, which makes a step jump
    // there.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), Keyframe(time, 0.0f), EarlierThan);
    return Hermite(*(next - 1), *next, time);
}

int AnimationCurve::AddKey(const Keyframe& key) {
    if (!std::isfinite(key.time)) {
        return -1;
    }
    // The first key not earlier than the new one, so it alone can share its time.
    auto at = std::lower_bound(keys_.begin(), keys_.end(), key, EarlierThan);
    if (at != keys_.end() && at->time == key.time) {
        return -1;
    }
    auto inserted = keys_.insert(at, key); // may reallocate: take begin() only afterwards
    return static_cast<int>(inserted - keys_.begin());
}

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
    // A key at a non-finite time has no place on the curve (and would break the ordering).
    std::erase_if(keys, [](const Keyframe& key) { return !std::isfinite(key.time); });
    // Stable, so of keys at equal times the first given survives unique: (1, 5), (0, 0), (1, 7)
    // become (0, 0), (1, 5).
    std::stable_sort(keys.begin(), keys.end(), EarlierThan);
    auto sameTime = [](const Keyframe& a, const Keyframe& b) { return a.time == b.time; };
    keys.erase(std::unique(keys.begin(), keys.end(), sameTime), keys.end());
    keys_ = std::move(keys);
}

void to_json(Json& json, const AnimationCurve& curve) {
    json = Json{{"keys", curve.Keys()}};
}

void from_json(const Json& json, AnimationCurve& curve) {
    std::vector<Keyframe> keys;
    // Anything but an object with a "keys" array gives an empty curve; entries that are not
    // objects are skipped.
    auto entries = json.is_object() ? json.find("keys") : json.end();
    if (entries != json.end() && entries->is_array()) {
        for (const Json& entry : *entries) {
            if (entry.is_object()) {
                keys.push_back(entry.get<Keyframe>());
            }
        }
    }
    curve.SetKeys(std::move(keys));
}

} // namespace engine
