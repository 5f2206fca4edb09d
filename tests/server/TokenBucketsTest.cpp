#include "server/TokenBuckets.h"

#include <gtest/gtest.h>

namespace server_tests {

namespace {

using backend::TokenBuckets;
using namespace std::chrono_literals;

TEST(TokenBucketsTest, ABucketEmptiesAndRefillsAtItsRate) {
    TokenBuckets buckets(2, 60s);
    const auto t0 = TokenBuckets::Clock::time_point{} + 1000s;
    EXPECT_TRUE(buckets.Take("a", t0));
    EXPECT_TRUE(buckets.Take("a", t0));
    EXPECT_FALSE(buckets.Take("a", t0));
    EXPECT_TRUE(buckets.Take("b", t0)) << "keys are apart";
    EXPECT_FALSE(buckets.Take("a", t0 + 29s));
    EXPECT_TRUE(buckets.Take("a", t0 + 30s));
}

TEST(TokenBucketsTest, TheKeysKeptAreBounded) {
    TokenBuckets buckets(1, 60s, 3);
    const auto t0 = TokenBuckets::Clock::time_point{} + 1000s;
    for (const char* key : {"a", "b", "c", "d", "e"}) {
        EXPECT_TRUE(buckets.Take(key, t0));
    }
    EXPECT_TRUE(buckets.Take("a", t0)) << "forgotten rather than kept without bound";
}

} // namespace

} // namespace server_tests
