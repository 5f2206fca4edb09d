/*
 * Checks the career content as loaded by the fixture: its size, whether each race can be run on
 * its track, and how goals, pay and prizes are laid out over the seasons. The tests walk seasons,
 * events and races in order and name the place in each message. Spawn points are counted from the
 * raw track files, because a race's field has to fit the points placed for its type. Nothing here
 * plays a race or changes the career.
 */
#include "engine/core/Json.h"
#include "engine/resources/Content.h"
#include "modes/career/CareerFixture.h"
#include "race/flow/Chapter.h"
#include "race/flow/ChapterVariant.h"
#include "race/types/Drift.h"
#include "race/types/Endurance.h"
#include "race/types/GameType.h"
#include "race/types/Rallycross.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

using Module::Cars::CarGroup;
using Module::Core::CareerEvent;
using Module::Core::CareerSeason;
using Module::Core::EventRace;
using Module::Core::GameType;

namespace {

// A file that can't be read or parsed gives an empty Json instead of an error, so problems show up
// later as missing data.
engine::Json ReadContent(const std::filesystem::path& relative) {
    const std::optional<std::string> text = engine::Content::ReadText(engine::Content::Root() / relative);
    return text ? engine::ParseJson(*text).value_or(engine::Json()) : engine::Json();
}

// The spawn points of each track variant by the scene objects' group they belong to.
std::map<int, std::map<std::string, int>> SpawnPointsByVariant() {
    std::map<int, std::map<std::string, int>> spawns;
    const engine::Json database = ReadContent("settings/ChapterDB.json");
    for (const engine::Json& variant : database["variants"]) {
        const std::string track = variant["track"];
        // Indexing makes an entry even for a variant without spawn points, so a later lookup by id
        // finds an empty map. The reference stays valid while others are added, as a std::map
        // doesn't move its elements.
        std::map<std::string, int>& counts = spawns[variant["id"].get<int>()];
        const engine::Json placements = ReadContent("tracks/" + track + ".json")["placements"];
        for (const engine::Json& placement : placements) {
            const engine::Json components = placement.value("components", engine::Json::array());
            // Asks whether there is at least one, so a placement counts once even if it has
            // several Spawnpoint components. One without a group is counted under the empty name.
            if (std::any_of(components.begin(), components.end(), [](const engine::Json& component) {
                    return component.value("type", "") == "Spawnpoint";
                })) {
                counts[placement.value("group", "")] += 1;
            }
        }
    }
    return spawns;
}

bool PlayableIn(const Module::Chapters::ChapterVariant& track, const GameType& type) {
    // The list holds main chapters, not variants, so the variant's main chapter is what is
    // searched for.
    const auto* chapters = Module::Chapters::ChapterDB::GetChaptersByGameType(type.id);
    return chapters && std::find(chapters->begin(), chapters->end(), track.main) != chapters->end();
}

class CareerContentTest : public career_test::CareerFixture {};

TEST_F(CareerContentTest, TheCareerHasFourSeasonsOfFiveEventsOfThreeRaces) {
    ASSERT_EQ(career->GetSeasonsNum(), 4);
    int races = 0;
    for (int index = 0; index < career->GetSeasonsNum(); ++index) {
        const CareerSeason& season = *career->GetSeason(index);
        EXPECT_EQ(season.GetEventsNum(), 5) << "season " << index;
        for (const CareerEvent& ev : season.events) {
            EXPECT_EQ(ev.GetRacesNum(), 3) << "season " << index << " event " << ev.index;
        }
        races += season.GetRacesNum();
    }
    // 4 seasons of 5 events of 3 races. The sum goes through the season's own count, which must
    // agree with the events checked above.
    EXPECT_EQ(races, 60);
}

TEST_F(CareerContentTest, EveryRaceRunsOnATrackOfItsTypeWithAFieldTheBoardAndTheGridHold) {
    // Read once before the loops, since it goes through the track file of each variant.
    const auto spawns = SpawnPointsByVariant();
    for (int seasonIndex = 0; seasonIndex < career->GetSeasonsNum(); ++seasonIndex) {
        CareerSeason& season = *career->GetSeason(seasonIndex);
        for (int eventIndex = 0; eventIndex < season.GetEventsNum(); ++eventIndex) {
            CareerEvent& ev = *season.GetEvent(eventIndex);
            ASSERT_NE(ev.GetGameType(), nullptr);
            const GameType& type = *ev.GetGameType();
            for (std::size_t raceIndex = 0; raceIndex < ev.races.size(); ++raceIndex) {
                const EventRace& race = ev.races[raceIndex];
                const std::string where = "season " + std::to_string(seasonIndex) + " event " +
                                          std::to_string(eventIndex) + " race " + std::to_string(raceIndex);
                ASSERT_NE(race.raceTrack, nullptr) << where;
                // Compares addresses: the race must share the event's own race type object, not
                // just one of the same kind.
                EXPECT_EQ(race.gameType.Get(), &type) << where;
                EXPECT_TRUE(PlayableIn(*race.raceTrack, type)) << where << " on " << race.raceTrack->id;
                EXPECT_GE(race.laps, type.minLaps) << where;
                EXPECT_LE(race.laps, type.maxLaps) << where;
                // The cast also matches classes derived from these two, so a variation of either
                // type would need a circuit as well.
                if (dynamic_cast<const Module::Core::Rallycross*>(&type) ||
                    dynamic_cast<const Module::Core::Endurance*>(&type)) {
                    EXPECT_TRUE(race.raceTrack->IsLoop()) << where << " is raced on a circuit";
                }
                if (dynamic_cast<const Module::Core::Drift*>(&type)) {
                    EXPECT_FALSE(race.raceTrack->main->driftSegments.empty()) << where << " has drift segments";
                }
                // The field is limited twice: by the entries of the event's leaderboard and,
                // below, by the spawn points of the race type's group on this track.
                EXPECT_LE(race.map.group, ev.LeaderboardEntryNum()) << where;
                if (race.map.group > 0) {
                    const auto& counts = spawns.at(race.raceTrack->id);
                    const auto grid = counts.find(type.sceneObjsTag);
                    // A group without any spawn points counts as 0, so a race with a field fails
                    // there instead of reading past the end of the map.
                    EXPECT_LE(race.map.group, grid == counts.end() ? 0 : grid->second) << where;
                }
                // A field of 6 may lose at most 5, so one racer is left. The max covers a field of
                // 0, where the limit becomes 1 and nobody can be eliminated.
                EXPECT_LT(race.map.eliminate, std::max(race.map.group, 1)) << where;
            }
        }
    }
}

TEST_F(CareerContentTest, EveryEventHasGoalsLevelsAndPayThatRiseOverTheCareer) {
    // Kept outside both loops, so the first event of a season is compared with the last event of
    // the season before.
    std::int32_t lastCash = 0;
    for (int seasonIndex = 0; seasonIndex < career->GetSeasonsNum(); ++seasonIndex) {
        const CareerSeason& season = *career->GetSeason(seasonIndex);
        EXPECT_FALSE(season.uiLayoutTemplate.empty());
        for (const CareerEvent& ev : season.events) {
            const std::string where = "season " + std::to_string(seasonIndex) + " event " + std::to_string(ev.index);
            const auto position = std::find_if(ev.goals.begin(), ev.goals.end(),
                                               [](const auto& goal) { return goal.type == EventGoalType::Position; });
            // Has to stop the test here, because the next lines read the goal that was found.
            ASSERT_NE(position, ev.goals.end()) << where;
            EXPECT_GE(position->value, 1) << where;
            EXPECT_LE(position->value, 3) << where;
            // A drift event needs a drift goal in addition to its finishing position.
            if (dynamic_cast<const Module::Core::Drift*>(ev.GetGameType())) {
                EXPECT_TRUE(std::any_of(ev.goals.begin(), ev.goals.end(), [](const auto& goal) {
                    return goal.type == EventGoalType::Drift;
                })) << where;
            }
            EXPECT_GE(ev.requiredCarLevel, 0) << where;
            EXPECT_LE(ev.requiredCarLevel, 3) << where;
            EXPECT_TRUE(std::find(season.carGroups.begin(), season.carGroups.end(), ev.carGroup) !=
                        season.carGroups.end())
                << where;
            // The rewards are read by index below, so their number is asserted first. Their order
            // is fixed as cash, gold, credits.
            ASSERT_EQ(ev.rewards.size(), 3u) << where;
            EXPECT_EQ(ev.rewards[0].type, FundType::Cash) << where;
            EXPECT_EQ(ev.rewards[1].type, FundType::Gold) << where;
            EXPECT_EQ(ev.rewards[2].type, FundType::Credits) << where;
            for (const Currency& reward : ev.rewards) {
                EXPECT_TRUE(reward.IsValid()) << where;
            }
            // Equal pay is allowed; only a drop from one event to the next fails.
            EXPECT_GE(ev.rewards[0].value, lastCash) << where;
            lastCash = ev.rewards[0].value;
        }
    }
}

TEST_F(CareerContentTest, EachSeasonEndsWithACarOfTheNextSeasonAndPaysItsPrizes) {
    for (int seasonIndex = 0; seasonIndex < career->GetSeasonsNum(); ++seasonIndex) {
        const CareerSeason& season = *career->GetSeason(seasonIndex);
        // For the last season this asks for an index one past the end, and the test counts on
        // getting null for it.
        const CareerSeason* next = career->GetSeason(seasonIndex + 1);
        for (const CareerEvent& ev : season.events) {
            // Both directions are checked: with five events, index 4 must offer a car and indices
            // 0 to 3 must not.
            EXPECT_EQ(ev.offerCar, ev.index == season.GetEventsNum() - 1) << seasonIndex << "/" << ev.index;
        }
        const CareerEvent& last = season.events.back();
        if (next) {
            // The car offered must belong to a group that the next season races, so the player can
            // use it there.
            EXPECT_TRUE(std::find(next->carGroups.begin(), next->carGroups.end(), last.offerCarGroup) !=
                        next->carGroups.end())
                << seasonIndex;
        } else {
            // No season follows the last one, so its group is fixed here instead.
            EXPECT_EQ(last.offerCarGroup, CarGroup::GROUP_B);
        }
        EXPECT_GE(season.jackpotRewards.size(), 2u) << seasonIndex;
        EXPECT_LE(season.jackpotRewards.size(), 3u) << seasonIndex;
        // Exactly one of the two or three prizes is a bonus game, so neither none nor two would
        // pass.
        EXPECT_EQ(std::count_if(season.jackpotRewards.begin(), season.jackpotRewards.end(),
                                [](const JackpotReward& prize) { return prize.IsBonusGame(); }),
                  1)
            << seasonIndex;
    }
}

} // namespace
