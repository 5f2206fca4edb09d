/*
 * Checks that a reward queue's generation tells one record from another: creating or reading one
 * gives a new number, a copy keeps it, and the saved JSON leaves it out.
 */
#include "data/records/StoredRewardQueue.h"

#include <gtest/gtest.h>

namespace {

using engine::Json;

TEST(StoredRewardQueueTest, EveryRecordMadeOrReadIsANewGenerationAndACopyKeepsIt) {
    StoredRewardQueue first;
    StoredRewardQueue second;
    EXPECT_NE(first.generation, second.generation);

    const StoredRewardQueue copy = first;
    EXPECT_EQ(copy.generation, first.generation);

    const std::uint64_t before = first.generation;
    // Reading into an existing record renews its number too.
    from_json(Json{{"rewardPacks", Json::array({{{"$type", "Module.Core.RewardPack"}}})}}, first);
    EXPECT_NE(first.generation, before);
    ASSERT_EQ(first.rewardPacks.size(), 1u);

    Json stored;
    to_json(stored, first);
    EXPECT_EQ(stored, (Json{{"rewardPacks", Json::array({{{"$type", "Module.Core.RewardPack"}}})}}));
}

} // namespace
