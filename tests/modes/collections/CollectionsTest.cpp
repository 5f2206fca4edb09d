/*
 * Checks how trophies and car parts are counted, capped, offered and drawn, on small sets built
 * from JSON. Each test adopts a set as a resource and then compares two views of the same state:
 * the items of the set and the player's saved counts, keyed by item id. Tests change the counts
 * either straight in the record or through Collect, and the difference matters, because
 * completions and the parts to draw are remembered between calls. A set must be adopted before
 * code that reaches it through Instance runs.
 */
#include "data/PlayerDB.h"
#include "data/records/PlayerCollectionsData.h"
#include "engine/core/Json.h"
#include "engine/math/Random.h"
#include "engine/resources/Resources.h"
#include "modes/ModeProgressionServices.h"
#include "modes/collections/CarPartSet.h"
#include "modes/collections/TrophySet.h"
#include "modes/rewards/CollectionReward.h"
#include "modes/rewards/Rewards.h"
#include "support/EngineTest.h"
#include "ui/localization/Strings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <typeindex>
#include <vector>

namespace {

using engine::Json;
using namespace Module::Collections;

// Items of ids 1..count, each collectable `maxCount` times.
Json Items(int count, int maxCount) {
    Json items = Json::array();
    for (int id = 1; id <= count; ++id) {
        // Ids start at 1 and follow the order of the list, so the item at position n has id n + 1:
        // items[4] is counted under cups[5].
        items.push_back({{"id", id}, {"index", id}, {"maxCount", maxCount}, {"spriteName", "Item"}});
    }
    return items;
}

class CollectionsTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fixed seed for the shared generator makes draws repeat from run to run, whatever the
        // tests before this one have drawn.
        engine::Random::Shared().InitState(51);
    }

    // Ownership of the new set passes to the resources under the set's own asset name. The
    // reference returned comes from Instance, because the local pointer is empty after the move
    // and the code under test looks the set up in the same way.
    template <typename Set> static Set& Adopt(const Json& items) {
        auto set = std::make_unique<Set>();
        set->Deserialize({{"items", items}});
        engine::Resources::Adopt<Set>(Set::assetName, std::move(set));
        return Set::Instance();
    }
    // The live record, so a write through it changes what the items report without any call to
    // Collect.
    static PlayerCollectionsData& Saved() { return PlayerDB::Collection(); }
};

TEST_F(CollectionsTest, TheCollectedCountIsCappedAtTheMaximumAndCompletesTheItem) {
    TrophySet& set = Adopt<TrophySet>(Items(12, 3));
    // The record says 5 for an item of at most 3. The item reads it as 3 and therefore as
    // complete.
    Saved().cups[5] = 5;
    EXPECT_EQ(set.items[4]->GetCollectedNum(), 3);
    EXPECT_TRUE(set.items[4]->IsComplete());
    // The trophy exists, but a complete one is no longer handed out, so the lookup by id gives
    // null.
    EXPECT_EQ(set.GetTrophy(5), nullptr);
    EXPECT_EQ(set.GetTotalCollectedNum(), 3);
    // Copies are counted, not kinds: 12 items of 3 each make 36.
    EXPECT_EQ(set.GetTotalItemsNum(), 36);
    EXPECT_EQ(set.CollectionType(), std::type_index(typeid(Trophy)));
}

TEST_F(CollectionsTest, ASlotIsNullWhenItsTrophyIsCompleteOrMissing) {
    TrophySet& set = Adopt<TrophySet>(Items(11, 2));
    EXPECT_EQ(set.LevelUpTrophySilver(), set.items[0].get());
    EXPECT_EQ(set.CarUpgradeTrohpySilver(), set.items[2].get());
    EXPECT_EQ(set.VSRacesCompleteCup(), set.items[10].get());
    // Eleven items reach the cup at position 10 but not this one, whose item is missing.
    EXPECT_EQ(set.BonusRacesCompleteCup(), nullptr);

    set.items[0]->Collect();
    set.items[0]->Collect();
    // One Collect more than the maximum of 2. The saved count stays at 2, so the limit holds when
    // collecting as well as when reading.
    set.items[0]->Collect();
    EXPECT_EQ(Saved().cups[1], 2);
    EXPECT_EQ(set.LevelUpTrophySilver(), nullptr);
    // The result of a slot may be passed on unchecked: a null trophy queues nothing.
    EXPECT_EQ(Module::Core::Rewards::EnqueueTrophy(set.LevelUpTrophySilver(), "probe", nullptr).Count(), 0);
    // The roles are the slots' items, complete or not.
    EXPECT_TRUE(set.items[0]->IsLevelUpTrophy());
    EXPECT_TRUE(set.items[3]->IsLevelUpTrophy());
    EXPECT_FALSE(set.items[1]->IsLevelUpTrophy());
}

TEST_F(CollectionsTest, WithoutItsAssetASetIsEmptyAndEverySlotNull) {
    // A set that was never deserialized plays the part of the missing asset.
    engine::Resources::Adopt<TrophySet>(TrophySet::assetName, std::make_unique<TrophySet>());
    TrophySet& set = TrophySet::Instance();
    EXPECT_TRUE(set.items.empty());
    EXPECT_EQ(set.LevelUpTrophySilver(), nullptr);
    EXPECT_EQ(set.BonusRacesCompleteCup(), nullptr);
    EXPECT_EQ(set.GetTrophy(1), nullptr);
    EXPECT_EQ(set.GetTotalItemsNum(), 0);
}

TEST_F(CollectionsTest, TheTitleIsTheKindAndTheIndexInTwoDigits) {
    TrophySet& set = Adopt<TrophySet>(Items(7, 1));
    // The expected text is localized too, so the check does not depend on the language in use.
    EXPECT_EQ(set.items[6]->Title(), Strings::Localize("Trophy") + " 07");
    CarPartSet& parts = Adopt<CarPartSet>(Items(12, 1));
    EXPECT_EQ(parts.items[11]->Title(), Strings::Localize("CarPart") + " 12");
}

// The ids drawn by each call of TryGetCarParts.
struct DrawCase {
    const char* name;
    int parts;
    // Ids of parts already complete.
    std::vector<int> complete;
    // The number asked for, which may exceed the number of parts left.
    int count;
    // Whether the draw succeeds, and with it whether the optional holds a list.
    bool answer;
    // Length of the list, compared only when there is one.
    std::size_t drawn;
};

TEST_F(CollectionsTest, TryGetCarPartsDrawsUncollectedPartsOnly) {
    // In the second case parts 3 and 4 are left of four, yet three are asked for and three come
    // back, so a part can be drawn more than once. Failure is kept for the case where nothing is
    // left.
    const std::vector<DrawCase> cases = {
        {"one of several", 5, {}, 1, true, 1},
        {"three of two left", 4, {1, 2}, 3, true, 3},
        {"none left", 3, {1, 2, 3}, 2, false, 0},
        {"none left, one asked", 2, {1, 2}, 1, false, 0},
    };
    for (const DrawCase& row : cases) {
        SCOPED_TRACE(row.name);
        // The rows share one fixture, so the set and counts of the row before are cleared first.
        // The new counts are written before the new set exists, so nothing it remembers can be
        // older than they are.
        engine::Resources::UnloadAll();
        Saved().collectedCarParts = {};
        for (int id : row.complete) {
            Saved().collectedCarParts[id] = 1;
        }
        CarPartSet& set = Adopt<CarPartSet>(Items(row.parts, 1));
        std::optional<std::vector<Collection*>> parts;
        EXPECT_EQ(set.TryGetCarParts(row.count, parts), row.answer);
        EXPECT_EQ(parts.has_value(), row.answer);
        if (parts) {
            EXPECT_EQ(parts->size(), row.drawn);
            for (Collection* part : *parts) {
                EXPECT_FALSE(part->IsComplete());
            }
        }
    }
}

TEST_F(CollectionsTest, OnePartIsTheSameUntilOneIsCollected) {
    CarPartSet& set = Adopt<CarPartSet>(Items(6, 1));
    std::optional<std::vector<Collection*>> first;
    std::optional<std::vector<Collection*>> again;
    ASSERT_TRUE(set.TryGetCarParts(1, first));
    // The part drawn is kept between calls, so asking twice without collecting gives the same
    // pointer.
    ASSERT_TRUE(set.TryGetCarParts(1, again));
    EXPECT_EQ(first->front(), again->front());

    // With a maximum of 1, one Collect completes the part, so the next draw has to pick another.
    first->front()->Collect();
    std::optional<std::vector<Collection*>> next;
    ASSERT_TRUE(set.TryGetCarParts(1, next));
    EXPECT_NE(next->front(), first->front());
}

TEST_F(CollectionsTest, DrawsEndWhenEveryCachedPartWasCompletedBehindTheCache) {
    CarPartSet& set = Adopt<CarPartSet>(Items(3, 1));
    std::optional<std::vector<Collection*>> parts;
    // This draw fills the cache while all three parts are still open.
    ASSERT_TRUE(set.TryGetCarParts(1, parts));
    // Counted without the parts' own Collect, which would have dropped the cache.
    for (int id = 1; id <= 3; ++id) {
        Saved().collectedCarParts[id] = 1;
    }
    // The cached parts are complete by now, so the draw has to test them again and give up. The
    // optional still held the first draw, and a failed call must empty it.
    EXPECT_FALSE(set.TryGetCarParts(2, parts));
    EXPECT_FALSE(parts.has_value());
}

TEST_F(CollectionsTest, ACompletionSeenBeforeAReloadOfThePlayerDataIsForgotten) {
    CarPartSet& parts = Adopt<CarPartSet>(Items(2, 1));
    TrophySet& trophies = Adopt<TrophySet>(Items(12, 1));
    parts.items[0]->Collect();
    trophies.items[0]->Collect();
    // Asked before the reload on purpose, since an item may remember that it was complete once it
    // has been asked.
    ASSERT_TRUE(parts.items[0]->IsComplete());
    ASSERT_TRUE(trophies.items[0]->IsComplete());

    Module::Core::ModeProgressionServices progression;
    ProgressionServices* previous = ProgressionServices::Install(&progression);
    PlayerDB::ReloadData();
    // Put back right after the reload, because the services installed for it are a local of this
    // test.
    ProgressionServices::Install(previous);

    // Shows first that the record itself lost the count, so a failure below points at what the
    // items remember.
    EXPECT_EQ(PlayerDB::Collection().GetCollectedCarPartCount(1), 0);
    EXPECT_FALSE(parts.items[0]->IsComplete());
    EXPECT_FALSE(trophies.items[0]->IsComplete());
    EXPECT_NE(trophies.LevelUpTrophySilver(), nullptr);
}

TEST_F(CollectionsTest, ACollectionRewardCollectsItsTrophyOrPartById) {
    Adopt<TrophySet>(Items(12, 2));
    CarPartSet& parts = Adopt<CarPartSet>(Items(3, 1));
    // Position 9 holds id 10 and position 2 of the parts holds id 3, the keys checked after the
    // claims.
    auto trophy = Module::Core::CollectionReward::Create(*TrophySet::Instance().items[9], "career_champ_go");
    auto part = Module::Core::CollectionReward::Create(*parts.items[2], "bonus_game_over");
    EXPECT_TRUE(trophy->isTrophy);
    EXPECT_FALSE(part->isTrophy);
    trophy->Claim();
    part->Claim();
    // The part's maximum is 1, so a second claim leaves its count at 1.
    part->Claim();
    EXPECT_EQ(Saved().cups[10], 1);
    EXPECT_EQ(Saved().collectedCarParts[3], 1);

    Module::Core::CollectionReward none;
    // Ids start at 1, so 0 matches no item and the claim adds no entry beside that of trophy 10.
    none.collectionId = 0;
    none.Claim();
    EXPECT_EQ(Saved().cups.size(), 1u);
}

} // namespace
