/*
 * Checks the numeric helpers of MathUtil and the curves of Easing against tables of inputs and
 * expected results. The random test draws many values from a fixed seed and looks at the set it
 * collects, so its outcome is repeatable. The easing test calls each curve through one signature,
 * start, end and progress, and samples it at the start, the middle and the end.
 */
#include "foundation/utils/MathUtil.h"
#include "foundation/utils/Easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <vector>

using engine::Vector3;
using OstrelLib::Utils::Easing;
using OstrelLib::Utils::MathUtil;

namespace {

TEST(MathUtil, SignedAnglesAndTolerance) {
    const Vector3 up = Vector3::Up();
    // Turning from forward to right about the up axis is positive. Reversing either the target or
    // the axis flips the sign, and opposite directions give +180.
    EXPECT_NEAR(MathUtil::AngleSigned(Vector3::Forward(), Vector3::Right(), up), 90.0f, 1e-4f);
    EXPECT_NEAR(MathUtil::AngleSigned(Vector3::Forward(), Vector3::Left(), up), -90.0f, 1e-4f);
    EXPECT_NEAR(MathUtil::AngleSigned(Vector3::Forward(), Vector3::Right(), -up), -90.0f, 1e-4f);
    EXPECT_NEAR(MathUtil::AngleSigned(Vector3::Forward(), Vector3::Back(), up), 180.0f, 1e-4f);

    struct Case {
        float val, about, range;
        bool expected;
    };
    // The distance must be strictly less than the range: 1.0 and 1.5 are 0.5 apart and fail with
    // range 0.5. A range of 0 therefore matches nothing, not even equal values.
    const std::vector<Case> cases = {
        {1.0f, 1.5f, 0.5f, false}, {1.0f, 1.4f, 0.5f, true},  {2.0f, 1.5f, 0.5f, false},
        {1.5f, 1.5f, 0.0f, false}, {-1.0f, 1.0f, 3.0f, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtil::Approx(c.val, c.about, c.range), c.expected) << c.val << " ~ " << c.about;
    }
}

TEST(MathUtil, SteppedRandomIntegers) {
    struct Case {
        int min, max, near;
    };
    // The third number is the step the results must be multiples of. A step of 0 means no stepping
    // and must behave like 1, without a division by zero.
    for (const Case& c : std::vector<Case>{{300, 700, 5}, {0, 10, 1}, {-20, 20, 5}, {3, 9, 0}}) {
        engine::Random source(17);
        std::set<int> seen;
        for (int i = 0; i < 3000; ++i) {
            const int value = MathUtil::GetRandomInt(c.min, c.max, c.near, source);
            EXPECT_GE(value, c.min);
            EXPECT_LE(value, c.max);
            if (c.near > 0) {
                EXPECT_EQ(value % c.near, 0) << value;
            }
            seen.insert(value);
        }
        // With steps of one each integer must turn up: 11 values for 0 to 10 and 7 for 3 to 9.
        if (c.near == 1 || c.near == 0) {
            EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.max - c.min + 1)) << "both ends included";
        }
        if (c.near == 5 && c.min == 300) {
            EXPECT_TRUE(seen.count(300) && seen.count(700)) << "both ends reachable";
        }
    }
}

TEST(MathUtil, FindMinValFindsTheFirstSmallestBelowTheStart) {
    struct Case {
        std::vector<float> values;
        float initial;
        int expected;
    };
    // The result is an index, and a value counts only when strictly below the start: {5, 5} from 5
    // gives -1. On a tie the first wins, so {3, 1, 1} gives 1.
    const std::vector<Case> cases = {
        {{3, 1, 1}, 5, 1}, {{7, 8}, 5, -1}, {{}, 5, -1}, {{5, 5}, 5, -1}, {{4, 2, 9, 2}, 100, 1}, {{-1}, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MathUtil::FindMinVal(c.values, c.initial), c.expected);
    }
}

TEST(Easing, CurvesAtTheirEndsAndBeyond) {
    struct Curve {
        const char* name;
        std::function<float(float, float, float)> ease;
        float half;
    };
    // From 2 to 10 (d = 8): every curve starts at 2 and ends at 10; half is its value at 0.5.
    const std::vector<Curve> curves = {
        {"Linear", Easing::Linear, 6.0f},
        {"InQuad", Easing::InQuad, 4.0f},
        {"OutQuad", Easing::OutQuad, 8.0f},
        {"OutCubic", Easing::OutCubic, 9.0f},
        {"InQuart", Easing::InQuart, 2.5f},
        {"InQuint", Easing::InQuint, 2.25f},
        {"OutQuint", Easing::OutQuint, 9.75f},
        {"InSine", Easing::InSine, 10.0f - 8.0f * std::cos(0.25f * 3.1415927f)},
        {"OutSine", Easing::OutSine, 2.0f + 8.0f * std::sin(0.25f * 3.1415927f)},
        {"InCirc", Easing::InCirc, 2.0f - 8.0f * (std::sqrt(0.75f) - 1.0f)},
        {"OutExpo", Easing::OutExpo, 2.0f + 8.0f * (1.0f - 1.0f / 32.0f)},
        {"Coserp", Easing::Coserp, 2.0f + 8.0f * (1.0f - std::cos(0.25f * 3.1415927f))},
    };
    for (const Curve& curve : curves) {
        EXPECT_NEAR(curve.ease(2.0f, 10.0f, 0.0f), 2.0f, 1e-5f) << curve.name;
        EXPECT_NEAR(curve.ease(2.0f, 10.0f, 0.5f), curve.half, 1e-4f) << curve.name;
        // OutExpo only approaches its end. Its remaining gap is 8/32 at the middle and 8/1024,
        // about 0.008, at progress 1, which the tight tolerance would reject.
        const float endTolerance = std::string(curve.name) == "OutExpo" ? 0.01f : 1e-5f;
        EXPECT_NEAR(curve.ease(2.0f, 10.0f, 1.0f), 10.0f, endTolerance) << curve.name;
    }
    // Progress 2 lies past the end. Coserp holds at 10, OutQuad follows its parabola 2 + 8 * t *
    // (2 - t) back down to 2, and Linear goes on to 2 + 8 * 2 = 18.
    EXPECT_EQ(Easing::Coserp(2.0f, 10.0f, 2.0f), 10.0f) << "Coserp clamps";
    EXPECT_EQ(Easing::OutQuad(2.0f, 10.0f, 2.0f), 2.0f) << "OutQuad comes back past its end";
    EXPECT_EQ(Easing::Linear(2.0f, 10.0f, 2.0f), 18.0f) << "extrapolates";
    EXPECT_EQ(Easing::CurveFactor(0.0f), 0.0f);
    // The three expected points fit t * (2 - t), here 0.5 * 1.5.
    EXPECT_EQ(Easing::CurveFactor(0.5f), 0.75f);
    EXPECT_EQ(Easing::CurveFactor(1.0f), 1.0f);
}

} // namespace
