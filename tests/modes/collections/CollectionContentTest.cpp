/*
 * Checks that the trophy and car part sets agree with the pictures and race types they refer to. A
 * shared template goes through either set and looks up each item's sprite in one atlas, and each
 * test then adds the ids, counts and links expected of its own set. A failure here points at the
 * content as much as at the code that loads it.
 */
#include "engine/core/Json.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UIAtlas.h"
#include "engine/ui/UISpriteData.h"
#include "modes/collections/CarPartSet.h"
#include "modes/collections/TrophySet.h"
#include "race/types/GameType.h"
#include "race/types/GameTypeAssets.h"
#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using namespace Module::Collections;

class CollectionContentTest : public testing_support::EngineTest {
protected:
    // Whether the sprite's rectangle of the drawn atlas holds a pixel that is not transparent.
    static bool Drawn(const engine::UIAtlas& atlas, const engine::UISpriteData& sprite) {
        // Stops at the first visible pixel; a rectangle without width or height has none and
        // counts as empty.
        for (int y = sprite.y; y < sprite.y + sprite.height; ++y) {
            for (int x = sprite.x; x < sprite.x + sprite.width; ++x) {
                // Only the low byte of the pixel is tested, as it holds the alpha; colour under
                // zero alpha does not count as drawn.
                if ((atlas.SourceImage().PixelAt(x, y) & 0xffu) != 0) {
                    return true;
                }
            }
        }
        return false;
    }

    // A failed ASSERT leaves only this helper and not the calling test, so the caller's own checks
    // still run after a missing atlas or sprite.
    template <typename Set> static void ExpectUniqueIdsAndPictures(const Set& set) {
        const engine::UIAtlas* atlas = engine::Resources::Load<engine::UIAtlas>("TrophyAtlas");
        ASSERT_NE(atlas, nullptr);
        std::set<std::int32_t> ids;
        for (const auto& item : set.items) {
            ASSERT_NE(item, nullptr);
            // insert reports false for an id that is already in the set, which is how a duplicate
            // shows up.
            EXPECT_TRUE(ids.insert(item->Id()).second) << "id " << item->Id() << " is listed twice";
            const engine::UISpriteData* sprite = atlas->GetSprite(item->SpriteName());
            ASSERT_NE(sprite, nullptr) << item->SpriteName() << " is not in TrophyAtlas";
            EXPECT_TRUE(Drawn(*atlas, *sprite)) << item->SpriteName() << " is drawn empty";
            EXPECT_GT(item->MaxCount(), 0) << "id " << item->Id();
        }
    }
};

TEST_F(CollectionContentTest, TheTrophySetFillsEverySlotAndHoldsTheCupOfEachRaceType) {
    const TrophySet& set = TrophySet::Instance();
    ASSERT_EQ(set.items.size(), 13u);
    ExpectUniqueIdsAndPictures(set);
    // The slots are numbered from 0 and the ids from 1, so slot 0 holds id 1 and slot 11 holds id
    // 12. The set's thirteenth item is not reached by this loop.
    for (std::size_t slot = 0; slot < 12; ++slot) {
        ASSERT_NE(set.Slot(slot), nullptr) << "slot " << slot;
        EXPECT_EQ(set.Slot(slot)->Id(), static_cast<std::int32_t>(slot) + 1);
    }
    EXPECT_EQ(set.LevelUpTrophySilver()->MaxCount(), 90);
    EXPECT_EQ(set.LevelUpTrophyGold()->MaxCount(), 10);
    EXPECT_EQ(set.CollectorTrophy()->MaxCount(), 28);
    EXPECT_EQ(set.CarUpgradeTrohpySilver()->MaxCount(), 60);
    EXPECT_EQ(set.CarUpgradeTrophyGold()->MaxCount(), 28);
    EXPECT_EQ(set.VSRacesCompleteCup()->MaxCount(), 14);
    EXPECT_EQ(set.BonusRacesCompleteCup()->MaxCount(), 4);
    EXPECT_TRUE(set.LevelUpTrophySilver()->IsLevelUpTrophy());
    for (const char* type : {"GameType_Championship", "GameType_Drift", "GameType_TimeTrial", "GameType_Rallycross",
                             "GameType_Endurance", "GameType_VS"}) {
        const Module::Core::GameType* raceType = Module::Core::GameTypeAssets::Load(type);
        ASSERT_NE(raceType, nullptr) << type;
        // The race type stores only a trophy id, so a wrong id would show up here as a missing
        // cup.
        const Trophy* cup = set.GetTrophy(raceType->trophy);
        ASSERT_NE(cup, nullptr) << type << " names trophy " << raceType->trophy;
        EXPECT_EQ(cup->MaxCount(), 50) << type;
    }
}

TEST_F(CollectionContentTest, TheCarPartSetHoldsItsPartsUnderTheirOwnIds) {
    const CarPartSet& set = CarPartSet::Instance();
    ASSERT_EQ(set.items.size(), 24u);
    ExpectUniqueIdsAndPictures(set);
    for (std::size_t i = 0; i < set.items.size(); ++i) {
        // The ids follow the list order without gaps, from 101 for the first part to 124 for the
        // last, so moving a part in the list breaks this check.
        EXPECT_EQ(set.items[i]->Id(), static_cast<std::int32_t>(101 + i));
        // Together with the shared check for more than 0, this keeps each part's count between 1
        // and 3.
        EXPECT_LE(set.items[i]->MaxCount(), 3);
    }
}

} // namespace
