/*
 * Checks weighted drawing and the per-thread random source. The weighted tests seed two generators
 * alike, one to predict the draw and one to feed the randomizer, so exact results can be compared
 * instead of mere frequencies. The thread test gathers values from several threads at once and
 * checks the bounds after joining them.
 */
#include "foundation/utils/ThreadSafeRandom.h"
#include "foundation/utils/WeightedRandomizer.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

using OstrelLib::Utils::ThreadSafeRandom;
using OstrelLib::Utils::WeightedRandomizer;

namespace {

TEST(WeightedRandomizer, TakeOneWalksTheWeightsInAscendingOrder) {
    // {A: 1, B: 3}: the draw r in [0, 4) gives A for r = 0 and B for r = 1, 2, 3.
    const auto randomizer = WeightedRandomizer<std::string>::From({{"B", 3}, {"A", 1}});
    std::map<std::string, int> seen;
    for (std::uint32_t seed = 1; seed <= 200; ++seed) {
        // Same seed as the source below, so r is the number TakeOne is expected to draw. This
        // holds only while TakeOne's first draw is Range(0, total weight).
        engine::Random reference(seed);
        const int r = reference.Range(0, 4);
        engine::Random source(seed);
        const auto drawn = randomizer.TakeOne(source);
        ASSERT_TRUE(drawn);
        EXPECT_EQ(*drawn, r == 0 ? "A" : "B") << "r = " << r;
        ++seen[*drawn];
    }
    EXPECT_GT(seen["A"], 20);
    EXPECT_GT(seen["B"], seen["A"]);
}

TEST(WeightedRandomizer, EdgeTables) {
    engine::Random source(3);
    EXPECT_EQ(WeightedRandomizer<int>({}).TakeOne(source), std::nullopt) << "an empty table draws none";
    EXPECT_EQ(WeightedRandomizer<int>({{1, 0}, {2, 0}}).TakeOne(source), 2) << "all zero: the last after sorting";
    // Zero weights sort to the front and cover no part of the range, so only 2 can be drawn.
    EXPECT_EQ(WeightedRandomizer<int>({{1, 0}, {2, 5}, {3, 0}}).TakeOne(source), 2);

    const auto sorted = WeightedRandomizer<char>::Sort({{'a', 9}, {'b', 1}, {'c', 4}});
    EXPECT_EQ(sorted, (std::vector<std::pair<char, int>>{{'b', 1}, {'c', 4}, {'a', 9}}));

    // The overload without a source draws from this static generator. Seeding it like the local
    // one must make both sequences agree draw by draw.
    WeightedRandomizer<char>::_random().InitState(11);
    engine::Random same(11);
    const WeightedRandomizer<char> letters({{'x', 2}, {'y', 2}, {'z', 2}});
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(letters.TakeOne(), letters.TakeOne(same));
    }
}

TEST(ThreadSafeRandom, EachThreadDrawsInRange) {
    constexpr int threads = 4;
    // Sized before the threads start, and each thread writes only to its own set, so no lock is
    // needed.
    std::vector<std::set<int>> seen(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        workers.emplace_back([&, t] {
            for (int i = 0; i < 2000; ++i) {
                seen[static_cast<std::size_t>(t)].insert(ThreadSafeRandom::Next(10, 20));
            }
        });
    }
    for (auto& worker : workers) {
        worker.join();
    }
    // The upper bound is excluded: Next(10, 20) gives the ten values 10 to 19.
    for (const auto& values : seen) {
        EXPECT_EQ(values.size(), 10u);
        EXPECT_EQ(*values.begin(), 10);
        EXPECT_EQ(*values.rbegin(), 19);
    }
    // An empty range returns its lower bound.
    EXPECT_EQ(ThreadSafeRandom::Next(5, 5), 5);
    EXPECT_EQ(ThreadSafeRandom::Next(-3, -2), -3);
}

} // namespace
