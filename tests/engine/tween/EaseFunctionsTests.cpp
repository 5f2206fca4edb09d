/*
 * Checks the easing curves against their end points, known values and shapes. Evaluate takes a
 * time and a duration and returns the progress, which starts at 0 and normally ends at 1 but may
 * leave that range on the way. Two further arguments shape some eases: overshoot and period for
 * the elastic ones, the number of flashes and their weakening for the flash ones. Where the
 * defaults are enough, a helper works in shares of the duration.
 */
#include "engine/math/AnimationCurve.h"
#include "engine/tween/EaseFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;
using engine::EaseFunctions;

namespace {

constexpr Ease AllEases[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,    Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,     Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic,  Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,   Ease::OutBounce,
    Ease::InOutBounce,  Ease::Flash,   Ease::InFlash,  Ease::OutFlash,   Ease::InOutFlash,
};

// Uses a duration of 2 rather than 1, so an ease that forgot to divide by the duration would give
// wrong values: share 0.25 becomes time 0.5 of 2.
float At(Ease ease, float share) {
    return EaseFunctions::Evaluate(ease, share * 2.0f, 2.0f);
}

} // namespace

TEST(EaseFunctions, EveryEaseStartsAtZeroAndEndsAtOne) {
    for (Ease ease : AllEases) {
        EXPECT_EQ(At(ease, 0.0f), 0.0f) << static_cast<int>(ease);
        EXPECT_EQ(At(ease, 1.0f), 1.0f) << static_cast<int>(ease);
        // Times outside the duration are held at the ends.
        EXPECT_EQ(EaseFunctions::Evaluate(ease, -1.0f, 2.0f), 0.0f) << static_cast<int>(ease);
        EXPECT_EQ(EaseFunctions::Evaluate(ease, 3.0f, 2.0f), 1.0f) << static_cast<int>(ease);
    }
}

TEST(EaseFunctions, InOutEasesPassTheMiddleAtOneHalf) {
    for (Ease ease : AllEases) {
        int index = static_cast<int>(ease);
        // Relies on the enum giving Linear the value 0, followed by groups of In, Out and InOut:
        // InOutSine is 3, and (3 - 1) % 3 = 2. The flash eases follow these groups and are left
        // out. A single ease inserted among the groups would break the pattern.
        if (ease > Ease::Linear && ease < Ease::Flash && (index - 1) % 3 == 2) {
            EXPECT_NEAR(At(ease, 0.5f), 0.5f, 1e-5f) << index;
        }
    }
}

TEST(EaseFunctions, KnownValues) {
    struct Case {
        Ease ease;
        float share;
        float expected;
    };
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125, mirrored at 0.75 to 1 - 0.125 = 0.875. InCirc
    // at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and InBack at 0.5 comes to 0.25 * -0.35079, about
    // -0.088.
    const Case cases[] = {
        {Ease::Linear, 0.3f, 0.3f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::OutQuint, 0.5f, 0.96875f},
        {Ease::InSine, 0.5f, 1.0f - std::cos(0.25f * 3.14159265f)},
        {Ease::OutSine, 0.5f, std::sin(0.25f * 3.14159265f)},
        {Ease::InExpo, 0.5f, std::exp2(-5.0f)},
        {Ease::OutExpo, 0.5f, 1.0f - std::exp2(-5.0f)},
        {Ease::InCirc, 0.6f, 0.2f},
        {Ease::OutCirc, 0.4f, 0.8f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InBounce, 1.0f - 1.0f / 2.75f, 0.0f},
        // Back with the default overshoot 1.70158: the deepest dip of InBack is about -0.1.
        {Ease::InBack, 0.5f, 0.25f * (2.70158f * 0.5f - 1.70158f)},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(At(c.ease, c.share), c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.share;
    }
}

TEST(EaseFunctions, BackAndElasticOvershoot) {
    float lowestInBack = 1.0f;
    float highestOutBack = 0.0f;
    float highestOutElastic = 0.0f;
    // The ends are left out, as they are fixed at 0 and 1; 99 samples come close enough to the
    // extremes for the tolerance of 0.01.
    for (int i = 1; i < 100; ++i) {
        float share = static_cast<float>(i) / 100.0f;
        lowestInBack = std::min(lowestInBack, At(Ease::InBack, share));
        highestOutBack = std::max(highestOutBack, At(Ease::OutBack, share));
        highestOutElastic = std::max(highestOutElastic, At(Ease::OutElastic, share));
    }
    EXPECT_NEAR(lowestInBack, -0.1f, 0.01f);
    EXPECT_NEAR(highestOutBack, 1.1f, 0.01f);
    EXPECT_GT(highestOutElastic, 1.0f);
    // A longer elastic period (seconds) gives fewer, slower wobbles: the first swing peaks later.
    auto firstPeak = [](float period) {
        float previous = 0.0f;
        for (int i = 1; i <= 1000; ++i) {
            float value = EaseFunctions::Evaluate(Ease::OutElastic, i / 1000.0f, 1.0f, 1.0f, period);
            // The first fall marks the peak, noticed a sample or so late. A curve that never falls
            // gives 1.
            if (value < previous) {
                return i / 1000.0f;
            }
            previous = value;
        }
        return 1.0f;
    };
    EXPECT_LT(firstPeak(0.2f), firstPeak(0.6f));
}

TEST(EaseFunctions, FlashesBlinkTheirCountAndEndByItsParity) {
    struct Case {
        Ease ease;
        float flashes;
        float period;
        float share;
        float expected;
    };
    // An odd count ends at 1 and an even one at 0. Two flashes at 0.75 are 1.5 flashes along,
    // halfway back, which gives 0.5. A period of 1 weakens the flashes over time and -1
    // strengthens them.
    const Case cases[] = {
        // The default overshoot truncates to one flash: a plain ease to the end.
        {Ease::OutFlash, EaseFunctions::DefaultOvershoot, 0.0f, 0.5f, 0.75f},
        {Ease::Flash, EaseFunctions::DefaultOvershoot, 0.0f, 1.0f, 1.0f},
        // Two flashes: out and back, ending on the start value.
        {Ease::Flash, 2.0f, 0.0f, 0.5f, 1.0f},
        {Ease::Flash, 2.0f, 0.0f, 0.75f, 0.5f},
        {Ease::Flash, 2.0f, 0.0f, 1.0f, 0.0f},
        {Ease::InFlash, 2.0f, 0.0f, 1.0f, 0.0f},
        {Ease::OutFlash, 2.0f, 0.0f, 1.0f, 0.0f},
        {Ease::InOutFlash, 2.0f, 0.0f, 1.0f, 0.0f},
        {Ease::InOutFlash, 2.0f, 0.0f, 0.0f, 0.0f},
        // Three: out, back, out again.
        {Ease::Flash, 3.0f, 0.0f, 1.0f / 3.0f, 1.0f},
        {Ease::Flash, 3.0f, 0.0f, 2.0f / 3.0f, 0.0f},
        {Ease::OutFlash, 3.0f, 0.0f, 1.0f, 1.0f},
        // Weakening towards the end: the dip back at 2/3 reaches only a third of the way.
        {Ease::Flash, 3.0f, 1.0f, 2.0f / 3.0f, 2.0f / 3.0f},
        // Growing from a faint start: the first of four flashes reaches a quarter.
        {Ease::Flash, 4.0f, -1.0f, 0.25f, 0.25f},
        {Ease::Flash, 4.0f, -1.0f, 0.75f, 0.75f},
        {Ease::Flash, 4.0f, -1.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        float value = EaseFunctions::Evaluate(c.ease, c.share, 1.0f, c.flashes, c.period);
        EXPECT_NEAR(value, c.expected, 1e-5f)
            << static_cast<int>(c.ease) << " x" << c.flashes << " p" << c.period << " at " << c.share;
    }
}

TEST(EaseFunctions, CurveEaseReadsTheCurveOverNormalisedTime) {
    engine::AnimationCurve curve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 2.0f);
    // 1 of 4 is a share of 0.25, where the line up to 2 gives 0.5. Times past the end read the
    // curve at 1, and so does a zero duration, which would otherwise divide 0 by 0.
    EXPECT_FLOAT_EQ(EaseFunctions::Evaluate(curve, 1.0f, 4.0f), 0.5f);
    EXPECT_FLOAT_EQ(EaseFunctions::Evaluate(curve, 4.0f, 4.0f), 2.0f);
    EXPECT_FLOAT_EQ(EaseFunctions::Evaluate(curve, 9.0f, 4.0f), 2.0f);
    EXPECT_FLOAT_EQ(EaseFunctions::Evaluate(curve, 0.0f, 0.0f), 2.0f);
}

TEST(EaseFunctions, ZeroDurationIsFinished) {
    for (Ease ease : AllEases) {
        // Time 0 is the start and the end at once here, and the end wins: 1, where a duration
        // above zero gives 0.
        EXPECT_EQ(EaseFunctions::Evaluate(ease, 0.0f, 0.0f), 1.0f) << static_cast<int>(ease);
    }
}
