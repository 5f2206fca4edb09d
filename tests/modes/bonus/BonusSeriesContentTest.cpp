/*
 * Checks the bonus series that the content defines: which cars they belong to, and the tracks,
 * laps and parts of their races. AuthoredSeries reads the list of names from the mode's asset data
 * and loads each series, so a series added to that list is checked without changing the loops. The
 * set of car ids, however, is written out in the test and has to be changed with the content.
 */
#include "engine/core/Json.h"
#include "engine/resources/Resources.h"
#include "modes/ModesFixture.h"
#include "modes/bonus/BonusGame.h"
#include "race/flow/ChapterDB.h"
#include "race/flow/ChapterVariant.h"
#include "race/types/GameType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using Module::Core::BonusGame;
using Module::Core::BonusRace;

namespace {

using BonusSeriesContentTest = modes_test::ModesFixture;

std::vector<BonusGame*> AuthoredSeries() {
    std::vector<BonusGame*> series;
    const auto mode = engine::Resources::ReadAssetData("BonusGameMode");
    // Without a "games" entry the list is empty, and the comparison with the four car ids then
    // fails.
    for (const std::string& name : engine::JsonValue(*mode, "games", std::vector<std::string>{})) {
        series.push_back(engine::Resources::Load<BonusGame>(name));
    }
    return series;
}

bool PlayableIn(const Module::Chapters::ChapterVariant& track, const Module::Core::GameType& type) {
    // Chapters are listed by their main chapter, so the variant is looked up through it. A type
    // without a list is playable nowhere.
    const auto* chapters = Module::Chapters::ChapterDB::GetChaptersByGameType(type.id);
    return chapters && std::find(chapters->begin(), chapters->end(), track.main) != chapters->end();
}

TEST_F(BonusSeriesContentTest, EveryBonusCarHasOneSeriesOfItsOwn) {
    std::set<std::int32_t> cars;
    for (BonusGame* game : AuthoredSeries()) {
        ASSERT_NE(game, nullptr);
        EXPECT_NE(game->GetCar(), nullptr) << "no bonus car " << game->carId;
        cars.insert(game->carId);
    }
    // The sets must match exactly, so both a missing car and an unexpected one fail.
    EXPECT_EQ(cars, (std::set<std::int32_t>{600001, 600002, 600003, 600004}));
}

TEST_F(BonusSeriesContentTest, FiveRacesOnTracksOfTheirTypePayingAPartAndTwoForTheLast) {
    const std::set<std::string> types{"GameType_Drift", "GameType_TimeTrial", "GameType_Championship"};
    for (const BonusGame* game : AuthoredSeries()) {
        ASSERT_NE(game, nullptr);
        ASSERT_EQ(game->GetRacesNum(), 5) << game->carId;
        for (int index = 0; index < game->GetRacesNum(); ++index) {
            const BonusRace& race = game->races[static_cast<std::size_t>(index)];
            // These two assertions stop the test before the lines below dereference the pointers.
            ASSERT_NE(race.gameType.Get(), nullptr) << game->carId << " race " << index;
            ASSERT_NE(race.chapter, nullptr) << game->carId << " race " << index;
            EXPECT_TRUE(types.count(race.gameType->Name())) << race.gameType->Name();
            EXPECT_TRUE(PlayableIn(*race.chapter, *race.gameType)) << game->carId << " race " << index;
            EXPECT_GE(race.laps, 1);
            EXPECT_LE(race.laps, 2);
            // Indices 0 to 3 pay one part and index 4 pays two, so a series gives six in all.
            EXPECT_EQ(race.carPartsNum, index + 1 == game->GetRacesNum() ? 2 : 1) << game->carId;
        }
    }
}

} // namespace
