/*
 * Checks that Random is repeatable from its seed and keeps its draws within their ranges. Draws
 * collects a mixed run of values from a generator, and equal runs stand for equal state. InitState
 * has to rewind a used generator completely, which the tests check by reseeding after drawing.
 */
#include "engine/math/Random.h"

#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <vector>

using engine::Random;

namespace {

// Mixing four kinds of draw in a fixed order makes the run sensitive to how much state each one
// consumes: a change in one shifts those after it.
std::vector<float> Draws(Random& random) {
    std::vector<float> values;
    for (int i = 0; i < 50; ++i) {
        values.push_back(random.Value());
        values.push_back(random.Range(-3.0f, 8.0f));
        values.push_back(static_cast<float>(random.Range(0, 1000)));
        values.push_back(random.OnUnitSphere().z);
    }
    return values;
}

} // namespace

TEST(Random, SameSeedSameSequence) {
    Random a(1234);
    Random b(1234);
    EXPECT_EQ(Draws(a), Draws(b));
    Random other(1235);
    // By now a has already produced 200 values, so this tests a rewind and not a fresh start.
    a.InitState(1234);
    std::vector<float> first = Draws(a);
    EXPECT_NE(first, Draws(other));
    a.InitState(1234);
    EXPECT_EQ(Draws(a), first);
}

TEST(Random, SequenceIsPinnedAcrossBuilds) {
    // Replays depend on these exact numbers: xorshift128 from the seed spread by 1812433253 * s + 1.
    Random random(1);
    EXPECT_EQ(random.NextUInt(), 3690984874u);
    EXPECT_EQ(random.NextUInt(), 2346916618u);
    EXPECT_EQ(random.NextUInt(), 2899782266u);
}

TEST(Random, IntRangeExcludesMax) {
    Random random(7);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) {
        int value = random.Range(-1, 2);
        ASSERT_GE(value, -1);
        ASSERT_LT(value, 2);
        seen.insert(value);
    }
    EXPECT_EQ(seen, (std::set<int>{-1, 0, 1}));
    EXPECT_EQ(random.Range(5, 5), 5);
    // When max is not above min, the result is min.
    EXPECT_EQ(random.Range(5, 2), 5);
    for (int i = 0; i < 100; ++i) {
        // The width of this range is 4294967295, too large for int, so it has to be computed
        // unsigned.
        ASSERT_LT(random.Range(INT_MIN, INT_MAX), INT_MAX);
    }
}

TEST(Random, FloatRangesAndShapesStayInBounds) {
    Random random(99);
    for (int i = 0; i < 3000; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LE(value, 1.0f);
        float ranged = random.Range(0.1f, 0.3f);
        ASSERT_GE(ranged, 0.1f);
        ASSERT_LE(ranged, 0.3f);
        // Float ends may come in either order, and both may be returned.
        float reversed = random.Range(5.0f, -5.0f);
        ASSERT_GE(reversed, -5.0f);
        ASSERT_LE(reversed, 5.0f);
        ASSERT_LE(random.InsideUnitCircle().SqrMagnitude(), 1.0f + 1e-6f);
        ASSERT_LE(random.InsideUnitSphere().SqrMagnitude(), 1.0f + 1e-6f);
        ASSERT_NEAR(random.OnUnitSphere().Magnitude(), 1.0f, 1e-5f);
    }
    EXPECT_EQ(random.Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SharedGeneratorCanBeReseeded) {
    // The shared generator outlives each test, so its state is unknown until it is seeded.
    Random::Shared().InitState(42);
    std::vector<float> first = Draws(Random::Shared());
    Random::Shared().InitState(42);
    EXPECT_EQ(Draws(Random::Shared()), first);
    Random fresh(42);
    // Matching a new generator shows that seeding replaces the whole state.
    EXPECT_EQ(Draws(fresh), first);
    EXPECT_EQ(&Random::Shared(), &Random::Shared());
}
