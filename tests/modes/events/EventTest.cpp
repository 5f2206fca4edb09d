/*
 * Checks the rules of single events inside their layout: when they run, which ones rank on a
 * board, how races are looked up and how progress becomes a rank. The fixture makes one layout of
 * four days and sets the clock just after its start; tests then fill its slots with events and
 * give them races. Progress is saved through PlayerDB under the id of the event, and the event's
 * own answers change with that record. Many checks concern the answer given when something is
 * absent, such as a layout, a race type, a board or a race.
 */
#include "data/PlayerDB.h"
#include "data/records/EventData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerProfileData.h"
#include "modes/events/EventsFixture.h"
#include "race/flow/ChapterDB.h"

#include <gtest/gtest.h>

#include <vector>

using Module::Cars::CarGroup;
using Module::Core::Event;
using Module::Core::EventLayout;
using Module::Core::EventRace;

namespace {

class EventTest : public events_test::EventsFixture {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        // The fixture's list owns the layout through a pointer, so this address stays valid if
        // more layouts are added.
        layout = &AddLayout(1, 4);
        // One second after the start, so the first event of a slot is running.
        Now(Start() + 1);
    }
    // Races on the given tracks of the race type.
    static void Races(Event& ev, const char* type, const std::vector<int>& tracks) {
        ev.gameType = &Type(type);
        for (const int track : tracks) {
            // The reference is used only within this pass, as the next emplace_back may move the
            // races.
            EventRace& race = ev.races.emplace_back();
            race.gameType = ev.gameType;
            race.raceTrack = Module::Chapters::ChapterDB::GetChapterVariantById(track);
        }
    }

    EventLayout* layout = nullptr;
};

TEST_F(EventTest, ASlotsEventsRunBackToBackFromTheLayoutsStart) {
    AddEvent(*layout, EventSlotType::Daily, 101, Day);
    AddEvent(*layout, EventSlotType::Daily, 102, Day);
    AddEvent(*layout, EventSlotType::Daily, 103, 2 * Day);
    const std::vector<Event>& events = layout->daily.events;
    EXPECT_EQ(events[0].StartDate(), Start());
    EXPECT_EQ(events[1].StartDate(), Start() + Day);
    // The start is the layout's start plus the lifetimes before it in the slot, 1 + 1 = 2 days.
    // With 2 days of its own the event ends on day 4, together with the layout.
    EXPECT_EQ(events[2].StartDate(), Start() + 2 * Day);
    EXPECT_EQ(events[2].EndDate(), Start() + 4 * Day);
    EXPECT_EQ(layout->CalculateEventStartDate(999, EventSlotType::Daily), Start()) << "an id not in the slot";
    EXPECT_EQ(layout->GetActiveEventForGameSlot(EventSlotType::Daily)->id, 101);
    EXPECT_EQ(layout->GetNextEvent(EventSlotType::Daily)->id, 102);
    // Two and a half days in, inside the third event, which runs from day 2 to day 4 and so has
    // one and a half days left. It is the last of its slot, so no next event is found.
    Now(Start() + 5 * Day / 2);
    EXPECT_EQ(layout->GetNextEvent(EventSlotType::Daily), nullptr);
    EXPECT_EQ(layout->GetActiveEventForGameSlot(EventSlotType::Daily)->id, 103);
    EXPECT_EQ(events[2].GetTimeLeft(), 3 * Day / 2);
    EXPECT_TRUE(events[0].IsExpired());
    EXPECT_FALSE(layout->ScheduledEventExists());
    // A value that names no slot gives null and does not fall back to some other slot.
    EXPECT_EQ(layout->GetActiveEventForGameSlot(static_cast<EventSlotType>(9)), nullptr);
}

TEST_F(EventTest, AnEventOfALayoutNotInTheRotationHasExpired) {
    Event ev;
    ev.layoutId = 5;
    ev.lifetime = static_cast<std::int32_t>(4 * Day);
    EXPECT_EQ(ev.GetEventLayout(), nullptr);
    // Without a layout the start is 0, so the four days of lifetime end in January 1970, long
    // before the test's clock.
    EXPECT_EQ(ev.StartDate(), 0);
    EXPECT_TRUE(ev.IsExpired());
}

TEST_F(EventTest, TheChampionshipsAndTheDriftTournamentAskForTheEventsCar) {
    struct Row {
        EventSlotType type;
        bool free;
    };
    for (const Row& row : std::vector<Row>{{EventSlotType::Championship_1, false},
                                           {EventSlotType::Championship_2, false},
                                           {EventSlotType::DriftTournament, false},
                                           {EventSlotType::Daily, true},
                                           {EventSlotType::Rallycross_1, true},
                                           {EventSlotType::Endurance, true},
                                           {EventSlotType::Rallycross_2, true}}) {
        Event ev;
        // Nothing but the slot type is set, so the answer cannot depend on the race type or the
        // car group.
        ev.slotType = row.type;
        EXPECT_EQ(ev.IsCarSelectionFree(), row.free) << static_cast<int>(row.type);
    }
}

TEST_F(EventTest, OnlyChampionshipAndDriftEventsRankOnABoard) {
    struct Row {
        const char* type;
        int entries;
    };
    for (const Row& row : std::vector<Row>{{"GameType_Championship", 10},
                                           {"GameType_Drift", 10},
                                           {"GameType_Rallycross", 0},
                                           {"GameType_VS", 0},
                                           {"GameType_Endurance", 0}}) {
        // A loose event with only its race type set: the board follows from the type, without a
        // layout or a slot.
        Event ev;
        ev.gameType = &Type(row.type);
        EXPECT_EQ(ev.LeaderboardEntryNum(), row.entries) << row.type;
        EXPECT_EQ(ev.HasLeaderboard(), row.entries != 0) << row.type;
    }
    // A missing race type means no board, so the method has to cope with a null type.
    EXPECT_EQ(Event{}.LeaderboardEntryNum(), 0) << "without a race type";
}

TEST_F(EventTest, AnEventWithoutABoardAimsAtOneAndRanksFirstOnceCompleted) {
    Event& ev = AddEvent(*layout, EventSlotType::Rallycross_1, 101, 4 * Day);
    Races(ev, "GameType_Rallycross", {1050, 1060});
    // Races without a board are scored by finishing rank, so the score to reach is 1, the first
    // place.
    EXPECT_EQ(ev.GetRaceBestScore(0), 1);
    EXPECT_EQ(ev.GetLeaderboard(), nullptr);
    // Nothing has been raced and there is no board to rank on, which gives -1.
    EXPECT_EQ(ev.GetEventPlayerRank(), -1);
    EXPECT_FALSE(ev.IsCompleted());
    ev.PrepareEvent();
    // The score saved here is the finishing rank, 1 for a win. After one of two races the next
    // index is 1 and the event is not yet complete.
    PlayerDB::Games().SaveEvent(101, 0, ClassicCarId, 1, ScoreType::Rank);
    EXPECT_EQ(ev.GetNextRaceIndex(), 1);
    EXPECT_EQ(ev.GetEventPlayerRank(), 1) << "every race so far won";
    PlayerDB::Games().SaveEvent(101, 1, ClassicCarId, 1, ScoreType::Rank);
    int next = 0;
    EXPECT_TRUE(ev.IsCompleted(next));
    // Once complete, the next index is one past the last race, which equals the number of races.
    EXPECT_EQ(next, 2);
    EXPECT_EQ(ev.GetEventPlayerRank(), 1);
    // The sum of the saved scores, 1 + 1.
    EXPECT_EQ(ev.GetPlayerTotalScoreOnEvent(), 2);
    // Ranks on a single race come from the board, so without one the answer is 0.
    EXPECT_EQ(ev.GetPlayerRankOnRace(0), 0);
}

TEST_F(EventTest, ABoardEventRanksOnItsBoardOnceTheRecordHasOne) {
    Event& ev = AddEvent(*layout, EventSlotType::Championship_1, 101, 4 * Day);
    ev.carGroup = CarGroup::CLASSIC;
    Races(ev, "GameType_Championship", {1010, 1020});
    // Until there is a record the rank is the fixed BoardEntries, unlike the -1 of events without
    // a board.
    EXPECT_EQ(ev.GetEventPlayerRank(), Event::BoardEntries) << "no record yet";
    EXPECT_GT(ev.GetRaceBestScore(0), 0) << "the track's target without a record";
    // From here on the event's record holds a board with ten participants, and a score can be
    // added to it.
    ev.PrepareEvent();
    ASSERT_NE(ev.GetLeaderboard(), nullptr);
    EXPECT_EQ(ev.GetLeaderboard()->eventId, 101);
    EXPECT_EQ(ev.GetLeaderboard()->participants.size(), 10u);
    ev.AddPlayerScoreToLeaderboard(0, 60000, "car");
    // The exact place depends on the scores of the rivals, so only the lower bound is checked.
    EXPECT_GE(ev.GetPlayerRankOnRace(0), 1);
    // One of the two races has a score, so the total is that score alone.
    EXPECT_EQ(ev.GetPlayerTotalScoreOnEvent(), 60000);
}

TEST_F(EventTest, ARaceOutOfRangeIsTheLastAndAnEventWithoutRacesHasNone) {
    Event ev;
    EXPECT_EQ(ev.GetRace(0), nullptr);
    EXPECT_EQ(ev.GetRaceTrack(3), nullptr);
    Races(ev, "GameType_VS", {1040, 1090});
    EXPECT_EQ(ev.GetRace(1), &ev.races[1]);
    // Indexes past the end and below zero both lead to the last race. The lookup of the track
    // follows the same rule, and without races both give null.
    EXPECT_EQ(ev.GetRace(5), &ev.races[1]);
    EXPECT_EQ(ev.GetRace(-1), &ev.races[1]);
    EXPECT_EQ(ev.GetRaceTrack(7), ev.races[1].raceTrack);
    EXPECT_EQ(ev.GetRaceTrack(0)->id, 1040);
}

TEST_F(EventTest, TheOpenCarGroupsAreTheActiveEventsOnesTheLevelReaches) {
    // The references stay valid because the four events go into different slots. A second event in
    // the same slot could move the first one, as a slot keeps its events in a vector.
    Event& classic = AddEvent(*layout, EventSlotType::Championship_1, 101, 4 * Day);
    classic.carGroup = CarGroup::CLASSIC;
    Event& bonus = AddEvent(*layout, EventSlotType::Championship_2, 102, 4 * Day);
    bonus.carGroup = CarGroup::BONUS;
    Event& high = AddEvent(*layout, EventSlotType::DriftTournament, 103, 4 * Day);
    high.carGroup = CarGroup::LEGEND;
    high.levelLimit = 50;
    Event& daily = AddEvent(*layout, EventSlotType::Daily, 104, 4 * Day);
    daily.carGroup = CarGroup::CLASSIC;
    Races(daily, "GameType_VS", {1040});
    // CLASSIC is listed once though two events name it. BONUS is left out although its event is
    // active, and LEGEND asks for level 50, which the player has not reached.
    EXPECT_EQ(layout->GetCarGroups(), (std::vector<CarGroup>{CarGroup::CLASSIC}));
    EXPECT_TRUE(layout->IsActiveBonusEvent(102));
    EXPECT_FALSE(layout->IsActiveBonusEvent(101));
    // This lookup does not look at the level: event 103 is found although the player is below its
    // limit.
    EXPECT_EQ(layout->GetCarGroupEventId(CarGroup::LEGEND), 103);
    EXPECT_EQ(layout->GetCarGroupEventId(CarGroup::GRC), -1);
    EXPECT_FALSE(layout->HasCarGroup(CarGroup::LEGEND, PlayerDB::User().Level()));
    EXPECT_TRUE(layout->HasCarGroup(CarGroup::LEGEND, 50));
    // Only the daily event was given races, so its single race is the whole count, for the layout
    // as for the car group.
    EXPECT_EQ(layout->GetRacesNum(), 1);
    EXPECT_EQ(rotation.GetActiveRacesForCarGroup(CarGroup::CLASSIC), 1);
    EXPECT_TRUE(rotation.GetActiveForEvents(CarGroup::CLASSIC, 1));
    EXPECT_FALSE(layout->IsComplete());
}

} // namespace
