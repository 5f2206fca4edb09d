/*
 * Checks the player's progress over bonus games, career, events, versus series and orders to try a
 * car. Tests that need only the progress itself use a PlayerGameData of their own, while those
 * that also read cars, inventory or the game modes go through PlayerDB with fake services
 * installed. Most tests follow one path: save a race or result, then read it back through the
 * lookups, including ids without a record. The order tests join several parts, since completing an
 * order consults the active layout, unlocks the car and sends a message.
 */
#include "data/records/PlayerGameData.h"
#include "data/records/OrderedMapJson.h"
#include "data/services/LocalizationServices.h"
#include "data/services/OnlineServices.h"
#include "data/services/ProgressionServices.h"
#include "engine/core/Json.h"
#include "foundation/utils/DebugUtil.h"
#include "support/LogCapture.h"

#include "../PlayerDataTest.h"
#include "CatalogueFake.h"
#include "GameModeFakes.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerInventoryData.h"
#include "support/ScopedService.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using data_test::FakeCareerSeason;
using data_test::FakeCatalogue;
using data_test::FakeEvent;
using data_test::FakeVSGame;
using Module::Cars::CarGroup;

// A layout with a settable id. A slot is active when the test has put an event into the map, and
// one bonus event at a time can be active.
class FakeLayout : public IEventLayout {
public:
    std::int32_t Id() const override { return id; }
    const IEvent* GetActiveEventForGameSlot(EventSlotType type) const override {
        auto it = events.find(type);
        // Points into the map, so the result is valid only while the layout lives and the slot
        // stays; an empty slot gives null.
        return it != events.end() ? &it->second : nullptr;
    }
    bool IsActiveBonusEvent(std::int32_t eventId) const override { return eventId == bonusEventId; }

    std::int32_t id = 40;
    std::map<EventSlotType, FakeEvent> events;
    std::int32_t bonusEventId = 0;
};

class FakeModes : public ProgressionServices {
public:
    int GetCareerSeasonsNum() override { return seasons; }
    const IEventLayout* GetActiveEventLayout(bool& isNew) override {
        isNew = false;
        return layout;
    }

    int seasons = 0;
    // Not owned; null stands for no active layout.
    const IEventLayout* layout = nullptr;
};

class Inbox : public data_test::RecordingOnline {
public:
    void SendPurchaseVerifiedMessage(const std::string& productName, const std::string& bonus) override {
        // Joins both arguments, so one comparison checks the product name and the bonus. An empty
        // bonus leaves the bar at the end.
        verified.push_back(productName + "|" + bonus);
    }
    void SendTryCarOrderExpiredMessage() override { ++expired; }

    std::vector<std::string> verified;
    int expired = 0;
};

class Texts : public LocalizationServices {
public:
    // Only one key has a text that differs from it, which shows that the message was really
    // localized; other keys come back unchanged.
    std::string Localize(const std::string& key) override { return key == "BONUS CAR" ? "Bonus car" : key; }
};

class GameProgressTest : public testing::Test {
protected:
    PlayerGameData games;
};

// Progress that reads the rest of the player's data or the game modes.
class GameProgressDataTest : public data_test::PlayerDataTest {
protected:
    // The record inside PlayerDB, not a separate one, because code under test reads other records
    // there, such as the cars and the inventory.
    static PlayerGameData& Games() { return PlayerDB::Games(); }

    FakeModes modes;
    testing_support::ScopedService<ProgressionServices> installedModes{modes};
};

struct BonusRace {
    int raceIndex;
    std::uint8_t stars;
};

struct BonusCase {
    const char* name;
    std::vector<BonusRace> races;
    // One entry per result in the order the races were first played, which need not be the race
    // index.
    std::vector<std::int32_t> stars;
    std::vector<std::int32_t> highlighted;
    bool completed; // of a bonus game of 3 races
};

class BonusGameTest : public GameProgressTest, public testing::WithParamInterface<BonusCase> {};

// A replay only raises the stars: 3 then 2 stays 3, and 1 then 3 becomes 3. Race 2 played straight
// after race 0 is stored as the second entry and highlighted under its own index, giving stars {1,
// 2} and highlights {0, 2}. A negative index is ignored.
TEST_P(BonusGameTest, StarsAreKeptPerRaceAtTheirBest) {
    const BonusCase& c = GetParam();
    for (const BonusRace& race : c.races) {
        games.SaveBonusGame(50001, race.raceIndex, race.stars, 3);
    }
    const BonusGameData* game = games.GetBonusGameData(50001);
    // Ends the test here when there is no record, as the checks below dereference the pointer.
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->stars, c.stars);
    EXPECT_EQ(game->highlightGames, c.highlighted);
    EXPECT_EQ(games.IsBonusGameCompleted(50001), c.completed);
}

// Three results complete the game of 3 races. Races played in turn highlight only the first one.
INSTANTIATE_TEST_SUITE_P(PlayerGameData, BonusGameTest,
                         testing::Values(BonusCase{"FirstResult", {{0, 2}}, {2}, {0}, false},
                                         BonusCase{"ReplayLower", {{0, 3}, {0, 2}}, {3}, {0}, false},
                                         BonusCase{"ReplayHigher", {{0, 1}, {0, 3}}, {3}, {0}, false},
                                         BonusCase{"NextRaces", {{0, 1}, {1, 2}, {2, 3}}, {1, 2, 3}, {0}, true},
                                         BonusCase{
                                             "SkippedAheadIsHighlighted", {{0, 1}, {2, 2}}, {1, 2}, {0, 2}, false},
                                         BonusCase{"NegativeIndexIgnored", {{0, 1}, {-1, 3}}, {1}, {0}, false}),
                         [](const testing::TestParamInfo<BonusCase>& info) { return std::string(info.param.name); });

// The result that creates the record does not check for completion, so a game of one race needs a
// second result. Completing it again must not list it twice.
TEST_F(GameProgressTest, AOneRaceBonusGameIsNotCompletedByItsFirstResult) {
    games.SaveBonusGame(50001, 0, 3, 1);
    EXPECT_FALSE(games.IsBonusGameCompleted(50001));
    games.SaveBonusGame(50001, 0, 3, 1);
    EXPECT_TRUE(games.IsBonusGameCompleted(50001));
    games.CompleteBonusGame(50001);
    EXPECT_EQ(games.completedBonusGames, (std::vector<std::int32_t>{50001}));
}

TEST_F(GameProgressTest, HighlightedBonusRacesAreCountedOverAllCars) {
    games.SaveBonusGame(50001, 0, 1, 5);
    games.SaveBonusGame(50001, 3, 1, 5);
    games.SaveBonusGame(50002, 0, 1, 5);
    // Race 0 is highlighted as the first result and race 3 because it skips ahead, which makes two
    // for one car and one for the other.
    EXPECT_EQ(games.GetHighlightedBonusGameCount(), 3);
    EXPECT_EQ(games.GetBonusGameData(50003), nullptr);
}

// An empty list adds nothing, and later lists go behind earlier ones, so prizes come out in the
// order they were won.
TEST_F(GameProgressTest, SeasonPrizesAreQueuedInOrder) {
    games.SetLuckyTimeRewards({});
    EXPECT_TRUE(games.seasonJackpotRewards.empty());
    const JackpotReward gold(RewardType::Gold, {3});
    const JackpotReward race(RewardType::BonusGame);
    games.SetLuckyTimeRewards({gold});
    games.SetLuckyTimeRewards({race, gold});
    EXPECT_EQ(games.seasonJackpotRewards, (std::deque<JackpotReward>{gold, race, gold}));
}

// Either kind of leftover takes the free play away. One season done of 2 blocks it, and 3 done of
// 2 counts as none left. One versus car then brings 60 spins to come, and playing those 60 makes
// the races free again.
TEST_F(GameProgressDataTest, BonusRacesAreFreeOnlyWhenNoSpinsOrSeasonsAreLeft) {
    FakeCatalogue catalogue;
    testing_support::ScopedService<CarCatalogueServices> installed(catalogue);
    EXPECT_TRUE(Games().CanPlayBonusGameFree());
    modes.seasons = 2;
    Games().completedSeasons = 1;
    EXPECT_FALSE(Games().CanPlayBonusGameFree());
    Games().completedSeasons = 3;
    EXPECT_TRUE(Games().CanPlayBonusGameFree());
    catalogue.vsCarsNum = 1;
    EXPECT_FALSE(Games().CanPlayBonusGameFree());
    PlayerDB::Cars().ltSpinnedNum = 60;
    EXPECT_TRUE(Games().CanPlayBonusGameFree());
}

TEST_F(GameProgressTest, CareerRecordsAreFiledAtTheirSeasonsIndex) {
    FakeCareerSeason second(2);
    second.events[0].races = {{21, std::nullopt}, {22, std::nullopt}};
    // Filing season 2 first grows the list to 3 entries; the gaps at 0 and 1 read as null until
    // their seasons are filed.
    games.AddCareerEventData(second, 0);
    ASSERT_EQ(games.careerGames.size(), 3u);
    EXPECT_EQ(games.GetCareerSeasonData(0), nullptr);
    EXPECT_EQ(games.GetCareerSeasonData(1), nullptr);
    ASSERT_NE(games.GetCareerEventData(2, 0), nullptr);
    EXPECT_EQ(games.GetCareerEventData(2, 0)->tracks, (std::vector<std::int32_t>{21, 22}));

    FakeCareerSeason first(0);
    games.AddCareerEventData(first, 0);
    games.AddCareerEventData(first, 1);
    // An index of 9 adds nothing, so the season keeps its two records.
    games.AddCareerEventData(first, 9);
    EXPECT_EQ(games.GetCareerSeasonData(0)->size(), 2u);
    EXPECT_EQ(games.GetCareerSeasonData(2)->size(), 1u);

    FakeCareerSeason middle(1);
    // The first race of a season without records makes the record itself. It fills the gap at
    // index 1 and must neither grow the list nor move season 2.
    games.SaveCareerGame(middle, 0, 0, 105, 1, 900, ScoreType::Rank, true, true);
    ASSERT_NE(games.GetCareerEventData(1, 0), nullptr);
    EXPECT_EQ(games.GetCareerEventData(1, 0)->carId, 105);
    EXPECT_EQ(games.careerGames.size(), 3u);
    EXPECT_EQ(games.GetCareerSeasonData(2)->size(), 1u);
}

// The season is on file but event 1 has no record in it, so the race is dropped with a log line.
// Comparing the whole progress as JSON catches a change in any saved field, not just in the
// career.
TEST_F(GameProgressTest, ACareerRaceOfAnEventWithoutARecordChangesNothing) {
    FakeCareerSeason season(0);
    games.AddCareerEventData(season, 0);
    const PlayerGameData before = games;
    OstrelLib::Utils::DebugUtil::_debugEnabled = true;
    testing_support::LogCapture log;
    games.SaveCareerGame(season, 1, 0, 105, 1, 900, ScoreType::Rank, true, true);
    // The flag is static and outlives the test, so it is switched off again before the checks.
    OstrelLib::Utils::DebugUtil::_debugEnabled = false;
    EXPECT_TRUE(log.Contains("event yok"));
    EXPECT_EQ(engine::Json(games), engine::Json(before));
}

struct CareerRace {
    int raceInd;
    std::int32_t rank;
    std::int32_t score;
    ScoreType type;
    bool win;
    // Whether the result is stored; the win or loss counts either way.
    bool save;
};

struct CareerCase {
    const char* name;
    bool prepared; // the event's record was made before its first race
    std::vector<CareerRace> races;
    std::int32_t wins;
    std::int32_t losts;
    // Each entry holds the score, the rank and the score type as a number: 0 for Rank, 1 for Drift
    // and 2 for Time.
    std::vector<CareerRaceData> saved;
};

class CareerGameTest : public GameProgressTest, public testing::WithParamInterface<CareerCase> {};

// Wins and losses count races run, while the stored results are one per race index. In Replayed,
// race 0 is lost with 700 and then won with 750: one win, one loss, and a single entry of 750.
TEST_P(CareerGameTest, EveryRaceCountsAndSavedRacesKeepTheirResults) {
    const CareerCase& c = GetParam();
    FakeCareerSeason season(0);
    if (c.prepared) {
        games.AddCareerEventData(season, 0);
    }
    for (const CareerRace& race : c.races) {
        games.SaveCareerGame(season, 0, race.raceInd, 105, race.rank, race.score, race.type, race.win, race.save);
    }
    const CareerEventData* record = games.GetCareerEventData(0, 0);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->carId, 105);
    EXPECT_EQ(record->wins, c.wins);
    EXPECT_EQ(record->losts, c.losts);
    EXPECT_EQ(engine::Json(record->races), engine::Json(c.saved));
}

INSTANTIATE_TEST_SUITE_P(
    PlayerGameData, CareerGameTest,
    testing::Values(
        CareerCase{"NotSavedStillCounts", true, {{0, 1, 900, ScoreType::Rank, true, false}}, 1, 0, {}},
        CareerCase{"Saved",
                   true,
                   {{0, 1, 900, ScoreType::Rank, true, true}, {1, 4, 800, ScoreType::Time, false, true}},
                   1,
                   1,
                   {{900, 1, 0}, {800, 4, 2}}},
        CareerCase{"Replayed",
                   true,
                   {{0, 4, 700, ScoreType::Drift, false, true}, {0, 2, 750, ScoreType::Drift, true, true}},
                   1,
                   1,
                   {{750, 2, 1}}},
        CareerCase{"FirstRaceWithoutRecord", false, {{0, 3, 500, ScoreType::Rank, false, true}}, 0, 1, {{500, 3, 0}}}),
    [](const testing::TestParamInfo<CareerCase>& info) { return std::string(info.param.name); });

// An event without a record counts as unfinished, so the check on an empty season must not
// advance. With two events, one done is not enough either.
TEST_F(GameProgressTest, ASeasonIsCompleteWhenAllItsEventsAre) {
    FakeCareerSeason season(0, 2);
    games.CheckCareerSeasonComplete(season);
    EXPECT_EQ(games.completedSeasons, 0);
    games.AddCareerEventData(season, 0);
    games.AddCareerEventData(season, 1);
    games.GetCareerEventData(0, 0)->completed = true;
    games.CheckCareerSeasonComplete(season);
    EXPECT_EQ(games.completedSeasons, 0);
    // Clear leaves the record counting as completed, so the season now has both events done and
    // moves the player on to season 1.
    games.GetCareerEventData(0, 1)->Clear();
    games.CheckCareerSeasonComplete(season);
    EXPECT_EQ(games.completedSeasons, 1);
    EXPECT_EQ(games.GetCurrentSeasonInd(), 1);
    EXPECT_TRUE(games.IsCareerSeasonComplete(0));
    EXPECT_FALSE(games.IsCareerSeasonComplete(1));
}

// A claim needs the event's record. The first claim comes before it exists and the last one names
// event 3, which has none, so both are dropped and the list keeps the other two in order.
TEST_F(GameProgressTest, ClaimedCareerRewardsGoToTheirEvent) {
    FakeCareerSeason season(0);
    games.ClaimCareerRewards(0, 0, Currency(FundType::Cash, 100));
    games.AddCareerEventData(season, 0);
    games.ClaimCareerRewards(0, 0, Currency(FundType::Cash, 100));
    games.ClaimCareerRewards(0, 0, Currency(FundType::Gold, 5));
    games.ClaimCareerRewards(0, 3, Currency(FundType::Gold, 5));
    EXPECT_EQ(games.GetCareerEventData(0, 0)->rewards,
              (std::vector<Currency>{Currency(FundType::Cash, 100), Currency(FundType::Gold, 5)}));
}

struct EventScoreCase {
    const char* name;
    std::vector<std::int32_t> scores;
    ScoreType type;
    bool stored;
};

class SaveEventTest : public GameProgressTest, public testing::WithParamInterface<EventScoreCase> {};

// A score of 0 is a valid drift result but no result at all for time or rank, where nothing is
// stored. The lookups then answer -1 for the car and for the race index.
TEST_P(SaveEventTest, ZeroScoresCountOnlyInDriftEvents) {
    const EventScoreCase& c = GetParam();
    for (std::size_t race = 0; race < c.scores.size(); ++race) {
        games.SaveEvent(7, static_cast<int>(race), 105, c.scores[race], c.type);
    }
    EXPECT_EQ(games.IsPlayedEvent(7), c.stored);
    EXPECT_EQ(games.GetSelectedCarForEvent(7), c.stored ? 105 : -1);
    // The value is the number of stored scores, that is, the index of the race to run next: 2
    // after two races.
    EXPECT_EQ(games.GetLatestRaceIndexOfEvent(7), c.stored ? static_cast<int>(c.scores.size()) : -1);
    if (c.stored) {
        EXPECT_EQ(games.GetEventData(7)->scores, c.scores);
        EXPECT_EQ(games.GetEventRaceScore(7, 0), c.scores[0]);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerGameData, SaveEventTest,
                         testing::Values(EventScoreCase{"ZeroTime", {0}, ScoreType::Time, false},
                                         EventScoreCase{"ZeroRank", {0}, ScoreType::Rank, false},
                                         EventScoreCase{"ZeroDrift", {0, 0}, ScoreType::Drift, true},
                                         EventScoreCase{"Time", {61000, 60500}, ScoreType::Time, true}),
                         [](const testing::TestParamInfo<EventScoreCase>& info) {
                             return std::string(info.param.name);
                         });

// The scores of these events are ranks, so 1 is a win.
struct WinnerCase {
    const char* name;
    bool record;
    std::vector<std::int32_t> scores;
    bool winner;
};

class EventWinnerTest : public GameProgressTest, public testing::WithParamInterface<WinnerCase> {};

TEST_P(EventWinnerTest, AWinnerWonEveryRace) {
    const WinnerCase& c = GetParam();
    if (c.record) {
        // Indexing creates the record, so the NoScores case has a record with an empty list. That
        // must not count as a win, although no race in it was lost.
        games.eventData[7].scores = c.scores;
    }
    EXPECT_EQ(games.IsEventWinner(7), c.winner);
}

INSTANTIATE_TEST_SUITE_P(PlayerGameData, EventWinnerTest,
                         testing::Values(WinnerCase{"NoRecord", false, {}, false},
                                         WinnerCase{"NoScores", true, {}, false},
                                         WinnerCase{"AllFirst", true, {1, 1, 1}, true},
                                         WinnerCase{"OneSecond", true, {1, 2}, false}),
                         [](const testing::TestParamInfo<WinnerCase>& info) { return std::string(info.param.name); });

// A prize adds to one amount only. The plain 100 takes the first from 10 to 110; the prize of 100
// or 150 adds its 150 to the second, from 20 to 170, and leaves the first alone. The other two
// amounts stay at 3 and 4, and credits go into neither cash nor gold.
TEST_F(GameProgressTest, ClaimedEventPrizesAddUpAsPlainOrPremiumAmounts) {
    games.ClaimEventReward(7, Currency(FundType::Cash, 100));
    // Claiming must not create a record for an event that has none.
    EXPECT_EQ(games.GetEventData(7), nullptr);
    FakeEvent event;
    games.AddEventData(event).cash = Currency(FundType::Cash, 10, 20, 3, 4);
    games.ClaimEventReward(7, Currency(FundType::Cash, 100));
    games.ClaimEventReward(7, Currency(FundType::Cash, 100, 150));
    games.ClaimEventReward(7, Currency(FundType::Gold, 5));
    games.ClaimEventReward(7, Currency(FundType::Credits, 2));
    const EventData& record = *games.GetEventData(7);
    EXPECT_EQ(record.cash, Currency(FundType::Cash, 110, 170, 3, 4));
    EXPECT_EQ(record.gold, Currency(FundType::Gold, 5));
}

// Leaving empties the scores but keeps the record. The event no longer counts as played and its
// next race is 0, not the -1 of an event without a record, while ranks and prizes remain to be
// read.
TEST_F(GameProgressTest, LeavingAnEventKeepsItsRanksAndPrizes) {
    games.SaveEvent(7, 0, 105, 3, ScoreType::Rank);
    EventData& record = *games.GetEventData(7);
    record.AddRank(3);
    record.gold = Currency(FundType::Gold, 5);
    games.LeaveEvent(7);
    EXPECT_FALSE(games.IsPlayedEvent(7));
    EXPECT_EQ(games.GetLatestRaceIndexOfEvent(7), 0);
    EXPECT_EQ(record.ranks, (std::vector<std::int32_t>{3}));
    EXPECT_EQ(record.gold, Currency(FundType::Gold, 5));
}

TEST_F(GameProgressTest, ALayoutHighlightsItsSlotsWithAnActiveEvent) {
    FakeLayout layout;
    layout.events[EventSlotType::Championship_1].id = 11;
    layout.events[EventSlotType::Endurance].id = 15;
    layout.events[EventSlotType::Rallycross_2].id = 16;
    // The id 40 differs from the current one, so the layout is new even before its slots are
    // stored.
    EXPECT_TRUE(games.HighlightEventLayout(layout));
    games.SetEventLayout(layout);
    EXPECT_EQ(games.currentEventLayoutId, 40);
    EXPECT_EQ(engine::Json(games.highlightNewEvents),
              engine::Json(OrderedMap<EventSlotType, std::int32_t>{{EventSlotType::Championship_1, 11},
                                                                   {EventSlotType::Rallycross_2, 16},
                                                                   {EventSlotType::Endurance, 15}}));
    EXPECT_FALSE(games.HighlightEvent(EventSlotType::Daily));
    // With the id now current, the answer depends on the slots not yet looked at. It stays true
    // until the last of the three is removed, and turns true again when the id changes to 41.
    EXPECT_TRUE(games.HighlightEventLayout(layout));
    games.RemoveNewEventSlot(EventSlotType::Championship_1);
    games.RemoveNewEventSlot(EventSlotType::Endurance);
    EXPECT_TRUE(games.HighlightEvent(EventSlotType::Rallycross_2));
    games.RemoveNewEventSlot(EventSlotType::Rallycross_2);
    EXPECT_FALSE(games.HighlightEventLayout(layout));
    layout.id = 41;
    EXPECT_TRUE(games.HighlightEventLayout(layout));
}

// A second unlock of the same car must not list it twice. Cars belong to their event, so car 106
// is open in event 8 and not in event 7, and an event without an entry has none.
TEST_F(GameProgressTest, CarsAreUnlockedPerEventOnce) {
    games.UnlockCarForEvent(7, 105);
    games.UnlockCarForEvent(7, 105);
    games.UnlockCarForEvent(8, 106);
    EXPECT_EQ(*games.unlockedCarsForEvent.Find(7), (std::vector<std::int32_t>{105}));
    EXPECT_EQ(*games.unlockedCarsForEvent.Find(8), (std::vector<std::int32_t>{106}));
    EXPECT_TRUE(games.IsCarUnlockedForEvent(7, 105));
    EXPECT_FALSE(games.IsCarUnlockedForEvent(7, 106));
    EXPECT_FALSE(games.IsCarUnlockedForEvent(9, 105));
}

// The reset reaches into the inventory as well: the offers under keys 1 and 7 go and the one under
// key 2 stays. The last car offer's id and time are cleared, while the time of the last bundle
// offer is kept.
TEST_F(GameProgressDataTest, ANewLayoutStartsTheEventsAfresh) {
    FakeEvent event;
    Games().AddEventData(event);
    Games().currentEventLayoutId = 40;
    Games().highlightNewEvents[EventSlotType::Daily] = 7;
    Games().UnlockCarForEvent(7, 105);
    PlayerInventoryData& inventory = PlayerDB::Inventory();
    inventory.lastCarOfferId = 105;
    inventory.lastCarOfferTime = 1000;
    inventory.lastBundleOfferTime = 2000;
    inventory.offers[1] = {TimedOffer{"car_105", 105, 5000, true}};
    inventory.offers[2] = {TimedOffer{"cash_1", 0, 5000, true}};
    inventory.offers[7] = {TimedOffer{"bundle_1", 1, 5000, true}};
    Games().ResetEvents();
    EXPECT_EQ(Games().currentEventLayoutId, 0);
    EXPECT_TRUE(Games().highlightNewEvents.empty());
    EXPECT_TRUE(Games().unlockedCarsForEvent.empty());
    EXPECT_TRUE(Games().eventData.empty());
    EXPECT_EQ(inventory.lastCarOfferId, 0);
    EXPECT_EQ(inventory.lastCarOfferTime, 0);
    EXPECT_EQ(inventory.lastBundleOfferTime, 2000);
    EXPECT_FALSE(inventory.offers.contains(1));
    EXPECT_FALSE(inventory.offers.contains(7));
    EXPECT_TRUE(inventory.offers.contains(2));
}

// Each save counts one race, and the fifth of 5 completes the series. A further save must neither
// raise the count to 6 nor list the car again.
TEST_F(GameProgressTest, AVersusSeriesCompletesOnItsLastRace) {
    const FakeVSGame game(105, 5);
    for (int race = 1; race <= 5; ++race) {
        EXPECT_FALSE(games.IsVSGameComplete(105)) << race;
        games.SaveVSGame(game);
    }
    EXPECT_TRUE(games.IsVSGameComplete(105));
    EXPECT_EQ(*games.vsRaces.Find(105), 5);
    games.SaveVSGame(game);
    EXPECT_EQ(*games.vsRaces.Find(105), 5);
    EXPECT_EQ(games.completedVSGames, (std::vector<std::int32_t>{105}));
    games.ClearCompletedVSData(105);
    EXPECT_FALSE(games.vsRaces.contains(105));
    games.SaveVSGame(FakeVSGame(106, 5));
    // Clearing acts only on a completed series, so the one race saved for car 106 survives.
    games.ClearCompletedVSData(106);
    EXPECT_EQ(*games.vsRaces.Find(106), 1);
}

// Races are stored whether or not the car is owned, but the index reads 0 until the car is in the
// garage. Adding it brings back both races saved before.
TEST_F(GameProgressDataTest, VersusRacesCountOnlyForOwnedCars) {
    Games().SaveVSGame(FakeVSGame(105, 5));
    Games().SaveVSGame(FakeVSGame(105, 5));
    EXPECT_EQ(Games().GetVSRaceInd(105), 0);
    PlayerDB::Cars().cars[105] = VehicleData{};
    EXPECT_EQ(Games().GetVSRaceInd(105), 2);
    EXPECT_EQ(Games().GetVSRaceInd(106), 0);
}

// A list and a single group go into the same set, stored as bytes, so unlocking a group again has
// no effect.
TEST_F(GameProgressTest, VersusGroupsAreUnlockedOnce) {
    games.UnlockGroupVsRaces({CarGroup::CLASSIC, CarGroup::GRC});
    games.UnlockGroupVsRaces(CarGroup::CLASSIC);
    EXPECT_EQ(games.unlVsGrps, (std::set<std::uint8_t>{0, 1}));
    EXPECT_TRUE(games.IsCarGroupUnlocked(CarGroup::GRC));
    EXPECT_FALSE(games.IsCarGroupUnlocked(CarGroup::RX));
}

TEST_F(GameProgressTest, TryCarOrdersAreFoundByTokenOrCar) {
    // An order without a token could not be completed or removed later, so it is not filed.
    games.AddPendingTryCarOrder("", 40, 7, 105);
    EXPECT_TRUE(games.pendingTryCarOrders.empty());
    games.AddPendingTryCarOrder("t1", 40, 7, 105);
    // The token is already in use, so the first order stays and car 106 gets none.
    games.AddPendingTryCarOrder("t1", 41, 8, 106);
    games.AddPendingTryCarOrder("t2", 40, 8, -3);
    EXPECT_EQ(games.pendingTryCarOrders.Find("t1")->carId, 105);
    EXPECT_TRUE(games.IsPendingTryCarOrder(105));
    EXPECT_FALSE(games.IsPendingTryCarOrder(106));
    // The lookup by car alone refuses a negative id, although order t2 carries it; the lookup that
    // also returns the token finds it.
    EXPECT_FALSE(games.IsPendingTryCarOrder(-3));
    EXPECT_TRUE(games.IsPendingTryCarOrder(std::string("t2")));
    EXPECT_FALSE(games.IsPendingTryCarOrder(std::string("")));
    std::string orderId = "stale";
    EXPECT_TRUE(games.IsPendingTryCarOrder(-3, orderId));
    EXPECT_EQ(orderId, "t2");
    EXPECT_FALSE(games.IsPendingTryCarOrder(106, orderId));
    // A miss empties the string, so a token from an earlier call cannot be taken for a result.
    EXPECT_EQ(orderId, "");
    games.RemovePendingTryCarOrder("t1");
    games.RemovePendingTryCarOrder("t9");
    EXPECT_FALSE(games.IsPendingTryCarOrder(105));
}

struct OrderCase {
    const char* name;
    bool success;
    bool layoutActive;
    std::int32_t layoutId;   // of the active layout; the order names 40
    std::int32_t bonusEvent; // the layout's active bonus event; the order names 7
    std::int32_t carId;
    // Whether the order is still pending after the completion.
    bool stays;
    bool unlocked;
    int verified;
    int expired;
};

class TryCarOrderTest : public GameProgressDataTest, public testing::WithParamInterface<OrderCase> {
protected:
    // The base must run first. The car's name is needed as the message to the player contains it.
    void SetUp() override {
        GameProgressDataTest::SetUp();
        catalogue.cars[105] = {0, "Coupe"};
    }

    // Each fake stands before the scoped service that refers to it, so it is destroyed after the
    // service is taken down.
    Inbox inbox;
    testing_support::ScopedService<OnlineServices> installedOnline{inbox};
    FakeCatalogue catalogue;
    testing_support::ScopedService<CarCatalogueServices> installedCatalogue{catalogue};
    Texts texts;
    testing_support::ScopedService<LocalizationServices> installedTexts{texts};
    FakeLayout layout;
};

// The order names layout 40 and event 7, and both must match what is active at the moment the
// payment is settled. Only then is the car unlocked and the player told.
TEST_P(TryCarOrderTest, APaidOrderUnlocksTheCarWhileItsBonusEventRuns) {
    const OrderCase& c = GetParam();
    layout.id = c.layoutId;
    layout.bonusEventId = c.bonusEvent;
    modes.layout = c.layoutActive ? &layout : nullptr;
    Games().AddPendingTryCarOrder("t1", 40, 7, c.carId);
    Games().CompletePendingTryCarOrder("t1", c.success);
    EXPECT_EQ(Games().IsPendingTryCarOrder(std::string("t1")), c.stays);
    EXPECT_EQ(Games().IsCarUnlockedForEvent(7, c.carId), c.unlocked);
    // Expects c.verified copies of the text, so 0 means that no message was sent. The text joins
    // the localized label with the catalogue's car name, and the bonus part is empty.
    EXPECT_EQ(inbox.verified, std::vector<std::string>(c.verified, "Bonus car: Coupe|"));
    EXPECT_EQ(inbox.expired, c.expired);
}

// Without an active layout the order cannot be judged, so it stays for a later attempt. In the
// other cases it is removed: with an expiry message when the layout or the event has changed, and
// silently when the payment failed or the order names no car.
INSTANTIATE_TEST_SUITE_P(PlayerGameData, TryCarOrderTest,
                         testing::Values(OrderCase{"Paid", true, true, 40, 7, 105, false, true, 1, 0},
                                         OrderCase{"NoActiveLayout", true, false, 40, 7, 105, true, false, 0, 0},
                                         OrderCase{"LayoutExpired", true, true, 41, 7, 105, false, false, 0, 1},
                                         OrderCase{"EventNotRunning", true, true, 40, 8, 105, false, false, 0, 1},
                                         OrderCase{"NoCar", true, true, 40, 7, 0, false, false, 0, 0},
                                         OrderCase{"Failed", false, true, 40, 7, 105, false, false, 0, 0}),
                         [](const testing::TestParamInfo<OrderCase>& info) { return std::string(info.param.name); });

} // namespace
