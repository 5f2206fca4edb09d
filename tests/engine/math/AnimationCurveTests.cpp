/*
 * Checks AnimationCurve by itself, with no engine running: values at, between and beyond the keys,
 * the presets, the order of the keys and the JSON form. A Keyframe is given as time, value,
 * incoming and outgoing tangent, and a segment is shaped by the outgoing tangent of its left key
 * and the incoming one of its right key. Keys are kept sorted with one per time, whether they come
 * from a list, AddKey or JSON.
 */
#include "engine/core/Json.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/MathFunctions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using engine::AnimationCurve;
using engine::Json;
using engine::Keyframe;
namespace math = engine::math;

TEST(AnimationCurve, EmptyGivesZeroAndOneKeyGivesItsValue) {
    EXPECT_EQ(AnimationCurve().Evaluate(0.5f), 0.0f);
    // The tangents of 3 must have no effect, since a lone key has no segment to shape.
    AnimationCurve single{Keyframe(2.0f, 7.0f, 3.0f, 3.0f)};
    for (float time : {-100.0f, 2.0f, 2.5f, 100.0f}) {
        EXPECT_EQ(single.Evaluate(time), 7.0f) << time;
    }
}

TEST(AnimationCurve, PassesThroughItsKeysAndHoldsTheEnds) {
    AnimationCurve curve{Keyframe(0, 0, 0, 2), Keyframe(1, 1, 0.5f, 0.5f), Keyframe(3, -1, 0, 0)};
    for (const Keyframe& key : curve.Keys()) {
        EXPECT_FLOAT_EQ(curve.Evaluate(key.time), key.value) << key.time;
    }
    // Beyond the first and last key the curve stays level instead of following their tangents. A
    // time that is not a number gives 0, so it does not spread into the result.
    EXPECT_EQ(curve.Evaluate(-5.0f), 0.0f);
    EXPECT_EQ(curve.Evaluate(10.0f), -1.0f);
    EXPECT_EQ(curve.Evaluate(NAN), 0.0f);
}

TEST(AnimationCurve, InterpolatesWithCubicHermite) {
    // Leaves rising at slope 1 and arrives falling at slope -1: the bump peaks at 0.25.
    AnimationCurve bump{Keyframe(0, 0, 0, 1), Keyframe(1, 0, -1, 0)};
    // Halfway, the Hermite weights of the two tangents are 1/8 and -1/8: 1 * 0.125 + (-1) *
    // (-0.125) = 0.25.
    EXPECT_FLOAT_EQ(bump.Evaluate(0.5f), 0.25f);
    // Tangents are slopes per unit time, so a longer span scales their effect.
    AnimationCurve wide{Keyframe(0, 0, 0, 1), Keyframe(2, 0, -1, 0)};
    // The same sum is multiplied by the span of 2, which gives 0.5.
    EXPECT_FLOAT_EQ(wide.Evaluate(1.0f), 0.5f);
}

TEST(AnimationCurve, Presets) {
    AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 5.0f);
    EXPECT_FLOAT_EQ(linear.Evaluate(0.5f), 2.5f);
    AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
    // Level tangents at both ends reduce the cubic to 3t² - 2t³, the smooth step; at 0.25 both
    // give 0.15625.
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), math::SmoothStep(0.0f, 1.0f, 0.25f));
    AnimationCurve constant = AnimationCurve::Constant(0, 2, 3);
    for (float time : {-1.0f, 0.0f, 0.7f, 2.0f, 5.0f}) {
        EXPECT_EQ(constant.Evaluate(time), 3.0f) << time;
    }
    // Both ends lie at time 1, and since a time can hold only one key, a single key is left.
    EXPECT_EQ(AnimationCurve::Linear(1, 4, 1, 9).Length(), 1);
}

TEST(AnimationCurve, InfiniteTangentSteps) {
    // An infinite tangent holds the left value up to the next key, and the jump to 5 comes exactly
    // at that key's time.
    AnimationCurve step{Keyframe(0, 1, 0, math::Infinity), Keyframe(1, 5, 0, 0)};
    EXPECT_EQ(step.Evaluate(0.99f), 1.0f);
    EXPECT_EQ(step.Evaluate(1.0f), 5.0f);
}

TEST(AnimationCurve, KeysStaySortedAndUniqueInTime) {
    // Of two keys at the same time the first given wins, so the value 20 stays and 99 is dropped.
    AnimationCurve curve{Keyframe(2, 20), Keyframe(0, 0), Keyframe(2, 99)};
    ASSERT_EQ(curve.Length(), 2);
    EXPECT_EQ(curve.Keys()[1], Keyframe(2, 20));
    // AddKey returns the index where the key landed in sorted order, or -1 when its time is taken
    // or is not a number. A refused key leaves the curve as it was.
    EXPECT_EQ(curve.AddKey(1, 10), 1);
    EXPECT_EQ(curve.AddKey(3, 30), 3);
    EXPECT_EQ(curve.AddKey(1, 11), -1);
    EXPECT_EQ(curve.AddKey(NAN, 11), -1);
    std::vector<float> times;
    for (const Keyframe& key : curve.Keys()) {
        times.push_back(key.time);
    }
    EXPECT_EQ(times, (std::vector<float>{0, 1, 2, 3}));
}

TEST(AnimationCurve, JsonRoundTrips) {
    // All the tangents differ, so a swap of the incoming and outgoing ones in the JSON would show
    // up.
    AnimationCurve curve{Keyframe(0, 1, 0.5f, -2), Keyframe(1.5f, 3, 4, 0.25f)};
    Json json = curve;
    EXPECT_EQ(json["keys"][1]["outTangent"], 0.25f);
    EXPECT_EQ(json["keys"][0]["time"], 0.0f);
    EXPECT_EQ(json.get<AnimationCurve>(), curve);
}

TEST(AnimationCurve, JsonReadsMissingOrWrongFieldsAsDefaults) {
    // A wrong field falls back on its own and does not spoil its key: "late" becomes time 0 while
    // the value 1 is kept. That key comes before the one with value 9, which also lands at time 0
    // and is dropped.
    auto json = engine::ParseJson(R"({"keys":[{"time":2,"value":5},{"time":"late","value":1,"inTangent":[]},
                                              {"value":9},7,{"time":1,"value":3}]})");
    ASSERT_TRUE(json.has_value());
    AnimationCurve curve = json->get<AnimationCurve>();
    // The keys at time 0 (wrong and missing times) collapse to the first of them; the rest are sorted.
    ASSERT_EQ(curve.Length(), 3);
    EXPECT_EQ(curve.Keys()[0], Keyframe(0, 1));
    EXPECT_EQ(curve.Keys()[1], Keyframe(1, 3));
    EXPECT_EQ(curve.Keys()[2], Keyframe(2, 5));
    // These are all valid JSON of the wrong shape, and reading them gives an empty curve instead
    // of an error.
    for (const char* text : {R"({"keys":5})", "[]", R"({"other":1})", "null"}) {
        EXPECT_EQ(engine::ParseJson(text)->get<AnimationCurve>().Length(), 0) << text;
    }
}
