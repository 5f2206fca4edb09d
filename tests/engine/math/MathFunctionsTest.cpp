/*
 * Fixes the behaviour of the scalar math functions at their awkward inputs: ties, negative values,
 * equal ends, wrapped angles, NaN and infinity. Most tests call a pure function and compare one
 * result. SmoothDamp differs in that it carries its velocity from call to call through a
 * reference, so its test runs a whole simulated motion. The noise test likewise samples a long
 * path and judges the spread at the end.
 */
#include "engine/math/MathFunctions.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <tuple>
#include <vector>

namespace math = engine::math;

// A tie goes to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2. A round that
// moves halves away from zero would fail on 0.5 and 2.5.
TEST(MathFunctions, RoundsHalvesToEven) {
    const std::vector<std::pair<float, int>> cases = {{0.5f, 0},  {1.5f, 2},    {2.5f, 2},   {3.5f, 4},
                                                      {-0.5f, 0}, {-1.5f, -2},  {-2.5f, -2}, {0.49f, 0},
                                                      {2.51f, 3}, {-2.51f, -3}, {7.0f, 7},   {-7.0f, -7}};
    for (auto [value, expected] : cases) {
        EXPECT_EQ(math::RoundToInt(value), expected) << value;
        EXPECT_EQ(math::Round(value), static_cast<float>(expected)) << value;
    }
}

TEST(MathFunctions, IntConversionsFloorCeilAndSaturate) {
    // Floor goes towards negative infinity; a plain cast would cut -0.5 to 0.
    EXPECT_EQ(math::FloorToInt(-0.5f), -1);
    EXPECT_EQ(math::FloorToInt(1.99f), 1);
    EXPECT_EQ(math::CeilToInt(0.2f), 1);
    EXPECT_EQ(math::CeilToInt(-1.8f), -1);
    // Converting NaN or an out-of-range float to int is undefined in C++, so these results have to
    // come from explicit handling: 0 for NaN, the nearest int limit otherwise.
    EXPECT_EQ(math::RoundToInt(NAN), 0);
    EXPECT_EQ(math::RoundToInt(1e20f), INT_MAX);
    EXPECT_EQ(math::FloorToInt(-math::Infinity), INT_MIN);
}

TEST(MathFunctions, LerpClampsItsParameter) {
    EXPECT_EQ(math::Lerp(0.0f, 10.0f, -1.0f), 0.0f);
    EXPECT_EQ(math::Lerp(0.0f, 10.0f, 0.25f), 2.5f);
    EXPECT_EQ(math::Lerp(0.0f, 10.0f, 2.0f), 10.0f);
    EXPECT_EQ(math::LerpUnclamped(0.0f, 10.0f, 2.0f), 20.0f);
    EXPECT_EQ(math::SmoothStep(0.0f, 10.0f, 0.5f), 5.0f);
    EXPECT_EQ(math::SmoothStep(0.0f, 10.0f, 3.0f), 10.0f);
}

TEST(MathFunctions, InverseLerpClampsAndGivesZeroForEqualEnds) {
    // Descending ends work as well: (15 - 20) / (10 - 20) is 0.5. Equal ends would divide by zero
    // and give 0 instead, even for a value outside them.
    const std::vector<std::tuple<float, float, float, float>> cases = {{10, 20, 15, 0.5f}, {20, 10, 15, 0.5f},
                                                                       {10, 20, 30, 1.0f}, {10, 20, 0, 0.0f},
                                                                       {5, 5, 5, 0.0f},    {5, 5, 9, 0.0f}};
    for (auto [a, b, value, expected] : cases) {
        EXPECT_EQ(math::InverseLerp(a, b, value), expected) << a << " " << b << " " << value;
    }
}

TEST(MathFunctions, MoveTowardsStopsAtTheTarget) {
    EXPECT_EQ(math::MoveTowards(0.0f, 10.0f, 3.0f), 3.0f);
    EXPECT_EQ(math::MoveTowards(0.0f, 2.0f, 3.0f), 2.0f);
    EXPECT_EQ(math::MoveTowards(5.0f, 0.0f, 1.0f), 4.0f);
    EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350.0f, 10.0f, 5.0f), 355.0f);
    // Only 20 degrees remain, less than the step of 30, so the result is the target as given, 10
    // and not 370.
    EXPECT_FLOAT_EQ(math::MoveTowardsAngle(350.0f, 10.0f, 30.0f), 10.0f);
}

TEST(MathFunctions, AnglesTakeTheShortWayRound) {
    // Differences fall in the range above -180 up to and including 180, so a half turn is +180
    // whichever way it is written.
    const std::vector<std::tuple<float, float, float>> cases = {{0, 90, 90},    {0, 270, -90}, {350, 10, 20},
                                                                {10, 350, -20}, {0, 180, 180}, {0, -180, 180},
                                                                {720, 30, 30},  {-30, 30, 60}};
    for (auto [current, target, expected] : cases) {
        EXPECT_FLOAT_EQ(math::DeltaAngle(current, target), expected) << current << " -> " << target;
    }
    // The result is not wrapped: 350 plus half of 20 is 360. Below, the parameter 5 clamps to 1
    // and gives 350 + 20.
    EXPECT_FLOAT_EQ(math::LerpAngle(350.0f, 10.0f, 0.5f), 360.0f);
    EXPECT_FLOAT_EQ(math::LerpAngle(350.0f, 10.0f, 5.0f), 370.0f);
}

TEST(MathFunctions, RepeatAndPingPongWrap) {
    EXPECT_FLOAT_EQ(math::Repeat(7.5f, 3.0f), 1.5f);
    // Repeat stays within the length for negative input too, where fmod would return -1.
    EXPECT_FLOAT_EQ(math::Repeat(-1.0f, 3.0f), 2.0f);
    EXPECT_FLOAT_EQ(math::PingPong(1.0f, 3.0f), 1.0f);
    EXPECT_FLOAT_EQ(math::PingPong(4.0f, 3.0f), 2.0f);
    // One full cycle of PingPong is twice the length, so 7 is 1 into the second cycle.
    EXPECT_FLOAT_EQ(math::PingPong(7.0f, 3.0f), 1.0f);
}

TEST(MathFunctions, SignCountsZeroAsPositive) {
    EXPECT_EQ(math::Sign(0.0f), 1.0f);
    EXPECT_EQ(math::Sign(-0.0f), 1.0f);
    EXPECT_EQ(math::Sign(3.0f), 1.0f);
    EXPECT_EQ(math::Sign(-0.1f), -1.0f);
}

TEST(MathFunctions, ApproximatelyAllowsRoundingOnly) {
    EXPECT_TRUE(math::Approximately(1.0f, 1.0f + 1e-7f));
    EXPECT_TRUE(math::Approximately(0.1f + 0.2f, 0.3f));
    EXPECT_FALSE(math::Approximately(1.0f, 1.001f));
    EXPECT_FALSE(math::Approximately(0.0f, 1e-6f));
}

TEST(MathFunctions, SmoothDampConvergesWithoutOvershootAndHonoursMaxSpeed) {
    for (float maxSpeed : {math::Infinity, 2.0f}) {
        float value = 0.0f;
        float velocity = 0.0f;
        float previous = value;
        // 600 frames of 0.02 make 12 seconds. At a top speed of 2 the 10 units need at least 5,
        // which leaves time to settle.
        for (int frame = 0; frame < 600; ++frame) {
            value = math::SmoothDamp(value, 10.0f, velocity, 0.3f, maxSpeed, 0.02f);
            ASSERT_LE(value, 10.0f);
            ASSERT_GE(value, previous);
            // At a top speed of 2 a frame may move 0.04, plus a little for rounding; with infinite
            // speed this check cannot fail.
            ASSERT_LE(value - previous, maxSpeed * 0.02f + 1e-4f);
            previous = value;
        }
        EXPECT_NEAR(value, 10.0f, 1e-3f) << maxSpeed;
        EXPECT_NEAR(velocity, 0.0f, 1e-2f) << maxSpeed;
    }
}

TEST(MathFunctions, SmoothDampWithoutElapsedTimeChangesNothing) {
    float velocity = 1.5f;
    EXPECT_EQ(math::SmoothDamp(4.0f, 4.0f, velocity, 0.3f, math::Infinity, 0.0f), 4.0f);
    EXPECT_EQ(velocity, 1.5f);
}

TEST(MathFunctions, PerlinNoiseIsDeterministicAndStaysInRange) {
    // The extremes start at the wrong ends so that the first samples replace them.
    float low = 1.0f;
    float high = 0.0f;
    for (int i = 0; i < 4000; ++i) {
        // The uneven steps carry the path across negative and positive coordinates and mostly
        // between lattice points, where the noise is not pinned to one half.
        float x = -50.0f + i * 0.0371f;
        float y = 13.0f - i * 0.0213f;
        float n = math::PerlinNoise(x, y);
        ASSERT_EQ(n, math::PerlinNoise(x, y));
        ASSERT_GE(n, 0.0f);
        ASSERT_LE(n, 1.0f);
        // Smooth: a tiny step moves the value a tiny amount.
        ASSERT_NEAR(n, math::PerlinNoise(x + 1e-3f, y), 5e-3f);
        low = math::Min(low, n);
        high = math::Max(high, n);
    }
    // Without these two checks a function that always returned 0.5 would pass.
    EXPECT_LT(low, 0.3f);
    EXPECT_GT(high, 0.7f);
}

TEST(MathFunctions, PerlinNoiseIsOneHalfOnTheLatticeAndForBadInput) {
    for (float x : {-3.0f, 0.0f, 1.0f, 17.0f, 1e6f}) {
        EXPECT_EQ(math::PerlinNoise(x, 2.0f), 0.5f) << x;
    }
    EXPECT_EQ(math::PerlinNoise(NAN, 0.3f), 0.5f);
    EXPECT_EQ(math::PerlinNoise(0.3f, math::Infinity), 0.5f);
    // Swapping the coordinates must change the value, or the pattern would be mirrored about the
    // diagonal.
    EXPECT_NE(math::PerlinNoise(0.3f, 0.7f), math::PerlinNoise(0.7f, 0.3f));
}
