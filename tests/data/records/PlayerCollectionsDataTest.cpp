/*
 * Checks how trophies and car parts are counted and highlighted. Collecting raises an id's count
 * up to the maximum passed in and may highlight the id; uncollecting lowers the count and drops
 * the highlight. Clearing highlights leaves the counts alone.
 */
#include "data/records/PlayerCollectionsData.h"

#include <gtest/gtest.h>

namespace {

TEST(PlayerCollectionsData, TheFirstCollectIsOneAndCountsStopAtTheMaximum) {
    PlayerCollectionsData collection;
    // A maximum of 0 still lets the first one in; it only stops the second.
    collection.CollectTrophy(9, 0, true);
    EXPECT_EQ(collection.GetCollectedTrophyNum(9), 1);
    collection.CollectTrophy(9, 0, true);
    EXPECT_EQ(collection.GetCollectedTrophyNum(9), 1);

    for (int i = 0; i < 3; ++i) {
        collection.CollectTrophy(4, 3, true);
    }
    collection.ClearTrophyHighlights();
    // At the maximum of 3 a further collect changes nothing, so it must not highlight the id again
    // either.
    collection.CollectTrophy(4, 3, true);
    EXPECT_EQ(collection.GetCollectedTrophyNum(4), 3);
    EXPECT_EQ(collection.GetHighlightTrophyCount(), 0);
}

TEST(PlayerCollectionsData, HighlightsHoldEachIdOnceUntilCleared) {
    PlayerCollectionsData collection;
    collection.CollectCarPart(100, 5, true);
    collection.CollectCarPart(100, 5, true);
    collection.CollectCarPart(101, 5, false);
    EXPECT_EQ(collection.GetCollectedCarPartCount(100), 2);
    EXPECT_EQ(collection.GetHighlightCarPartCount(), 1);
    collection.ClearCarPartHighlights();
    EXPECT_EQ(collection.GetHighlightCarPartCount(), 0);
    EXPECT_EQ(collection.GetCollectedCarPartCount(101), 1);
}

TEST(PlayerCollectionsData, UncollectingTheLastOneRemovesTheIdAndItsHighlight) {
    PlayerCollectionsData collection;
    collection.CollectTrophy(2, 5, true);
    collection.CollectTrophy(2, 5, true);
    collection.UnCollectTrophy(2);
    EXPECT_EQ(collection.GetCollectedTrophyNum(2), 1);
    // The highlight goes with the first uncollect, although one trophy is still held.
    EXPECT_EQ(collection.GetHighlightTrophyCount(), 0);
    collection.UnCollectTrophy(2);
    EXPECT_FALSE(collection.cups.contains(2));

    // An id that is not held only loses its highlight.
    collection.highlightCarParts = {7};
    collection.UnCollectCarPart(7);
    EXPECT_EQ(collection.GetHighlightCarPartCount(), 0);
    EXPECT_TRUE(collection.collectedCarParts.empty());
}

TEST(PlayerCollectionsData, SettingSeveralAtOnceIgnoresTheMaximumAndDoesNotHighlight) {
    PlayerCollectionsData collection;
    // Takes a count instead of a maximum, so the 5 is stored as given.
    collection.CollectTrophyMultiple(10, 5);
    EXPECT_EQ(collection.GetCollectedTrophyNum(10), 5);
    EXPECT_EQ(collection.GetHighlightTrophyCount(), 0);
    collection.Reset();
    EXPECT_TRUE(collection.cups.empty());
    EXPECT_EQ(collection.GetCollectedTrophyNum(10), 0);
}

} // namespace
