/*
 * Checks the arithmetic that decides which layout of a rotation is active at a given second, when
 * runs start and end, and what becomes of the event records when a new layout is first seen. Tests
 * add layouts, move the clock with Now and ask the rotation. Layouts take turns in the order they
 * were added, for their number of days, and begin again after the last. The second in which a run
 * ends still belongs to it, so the next layout takes over one second later. Asking for the active
 * layout with the flag argument can also change saved data, so the order of those calls matters.
 */
#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "foundation/utils/TimeUtil.h"
#include "modes/events/EventsFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

using Module::Core::EventLayout;
using Module::Core::EventLayouts;
using OstrelLib::Utils::TimeUtil;
using namespace std::chrono;

namespace {

// Reads the time as wall clock time in the zone set at the moment of the call, so the zone has to
// be set first.
std::int64_t Local(local_seconds time) {
    return TimeUtil::Date2UtcTimeStamp(time);
}

constexpr std::int64_t StartUtc = 1723896000; // 17 August 2024, 12:00 UTC

struct Zone {
    // Time zone database name, used for the culture and, with its slash replaced, for the name of
    // the test.
    const char* id;
    // Local time minus UTC on 17 August 2024.
    std::int64_t offset;
};

class RotationZoneTest : public events_test::EventsFixture, public testing::WithParamInterface<Zone> {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        // Comes after the base set up, which sets UTC. A zone the system does not know ends the
        // test here instead of letting it run in another zone.
        ASSERT_TRUE(engine::Culture::SetTimeZone(GetParam().id));
    }
};

TEST_P(RotationZoneTest, TheRotationStartsAtNoonLocalAndSwitchesAfterTheEndSecond) {
    // Noon comes earlier in zones ahead of UTC: in Tokyo by 9 * 3600 = 32400 seconds.
    EXPECT_EQ(EventLayouts::DefaultModeStartDate(), StartUtc - GetParam().offset);
    EXPECT_EQ(Start(), EventLayouts::DefaultModeStartDate());
    EventLayout& first = AddLayout(1, 4);
    EventLayout& second = AddLayout(2, 4);
    // Noon on the 17th plus four days is noon on the 21st, as none of the three zones changes its
    // clocks in between.
    const std::int64_t switchAt = Local(local_days{2024y / August / 21} + 12h);
    EXPECT_EQ(switchAt, Start() + 4 * Day);
    struct Row {
        std::int64_t now;
        const EventLayout* active;
    };
    // The rows stand on both sides of two switches. At switchAt the first layout is still active
    // and at switchAt + 1 the second is; four days later the rotation wraps back to the first.
    for (const Row& row : std::vector<Row>{{Start(), &first},
                                           {switchAt - 1, &first},
                                           {switchAt, &first},
                                           {switchAt + 1, &second},
                                           {switchAt + 4 * Day, &second},
                                           {switchAt + 4 * Day + 1, &first}}) {
        Now(row.now);
        EXPECT_EQ(Active(), row.active) << row.now - Start();
    }
    Now(switchAt + 1);
    // The start date is the shared boundary second, although the layout becomes active one second
    // after it.
    EXPECT_EQ(EventLayouts::CalculateLayoutStartDate(), switchAt);
    EXPECT_EQ(second.StartDate(), switchAt);
    EXPECT_EQ(second.EndDate(), switchAt + 4 * Day);
    EXPECT_EQ(first.StartDate(), switchAt + 4 * Day) << "the next run of a layout not active";
}

TEST_P(RotationZoneTest, RunsCountAbsoluteSecondsSoADaylightSavingChangeMovesTheWallClockSwitch) {
    AddLayout(1, 4);
    AddLayout(2, 4);
    // Eighteen runs of four days: 28 October, one day after central European summer time ends.
    const std::int64_t boundary = Start() + 18 * 4 * Day;
    const bool changed = std::string(GetParam().id) == "Europe/Berlin";
    // The run length is counted in days of 86400 seconds, and 18 * 4 = 72 of them lead from 17
    // August to 28 October. Berlin set its clocks back an hour on 27 October, so the same second
    // reads 11:00 there and still 12:00 in the other two zones.
    EXPECT_EQ(boundary, Local(local_days{2024y / October / 28} + (changed ? 11h : 12h)));
    Now(boundary);
    // Counted from 0, run 17 is the one ending here, and 17 % 2 picks layouts[1]. Run 18 begins a
    // second later with layouts[0].
    EXPECT_EQ(Active(), layouts[1].get());
    Now(boundary + 1);
    EXPECT_EQ(Active(), layouts[0].get());
}

INSTANTIATE_TEST_SUITE_P(Zones, RotationZoneTest,
                         testing::Values(Zone{"UTC", 0}, Zone{"Asia/Tokyo", 9 * 3600}, Zone{"Europe/Berlin", 7200}),
                         [](const testing::TestParamInfo<Zone>& info) {
                             std::string name = info.param.id;
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so Asia/Tokyo becomes Asia_Tokyo.
                             for (char& c : name) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

using EventLayoutsTest = events_test::EventsFixture;

TEST_F(EventLayoutsTest, EachRunLastsItsLayoutsDaysInEveryPass) {
    // Three different lengths, 4 + 3 + 5 = 12 days a pass, so taking the length of a neighbour or
    // an average would show.
    AddLayout(1, 4);
    AddLayout(2, 3);
    AddLayout(3, 5);
    // The expected start is a running sum kept apart from the rotation's own calculation, so a
    // drift of one second in a later pass is caught.
    std::int64_t runStart = Start();
    // Some hundred passes, each run at its first, one inside and its last second.
    for (int run = 0; run < 700; ++run) {
        const EventLayout& expected = *layouts[static_cast<std::size_t>(run % 3)];
        Now(runStart + 1);
        // An assertion, because the pointer is used on the next line.
        ASSERT_EQ(Active(), &expected) << "run " << run;
        EXPECT_EQ(Active()->StartDate(), runStart);
        const std::int64_t runEnd = runStart + expected.activeDays * Day;
        EXPECT_EQ(Active()->EndDate(), runEnd);
        Now(runEnd);
        ASSERT_EQ(Active(), &expected) << "the last second of run " << run;
        // While this run is in its last second, the next layout already reports that second as its
        // start.
        EXPECT_EQ(layouts[static_cast<std::size_t>((run + 1) % 3)]->StartDate(), runEnd) << "run " << run;
        runStart = runEnd;
    }
}

TEST_F(EventLayoutsTest, ALayoutNotActiveStartsAfterTheRunsBeforeIt) {
    AddLayout(1, 4);
    AddLayout(2, 3);
    AddLayout(3, 5);
    Now(Start() + Day);
    // Layout 3 waits for the whole first run and the whole second one, 4 + 3 = 7 days from the
    // start. One day has passed, which leaves the 6 days checked below.
    EXPECT_EQ(EventLayouts::CalculateEventLayoutStartDate(3), Start() + 4 * Day + 3 * Day);
    EXPECT_EQ(EventLayouts::CalculateEventLayoutStartDate(2), Start() + 4 * Day);
    // No layout has id 9, so all lengths are added up: 4 + 3 + 5 = 12 days.
    EXPECT_EQ(EventLayouts::CalculateEventLayoutStartDate(9), Start() + 12 * Day) << "after a whole pass";
    EXPECT_FALSE(layouts[2]->IsStarted());
    EXPECT_EQ(layouts[2]->GetRemainingStartTime(), 6 * Day);
    EXPECT_TRUE(layouts[0]->IsStarted());
    EXPECT_FALSE(layouts[0]->IsExpired());
}

TEST_F(EventLayoutsTest, ALayoutOfNoDaysRunsOneDay) {
    AddLayout(1, 0);
    AddLayout(2, 4);
    // A run of 0 days counts as 1, so the second layout is active from one second after the first
    // day.
    Now(Start() + Day + 1);
    EXPECT_EQ(Active(), layouts[1].get());
    EXPECT_EQ(layouts[0]->LifeTime(), Day);
}

TEST_F(EventLayoutsTest, WithoutLayoutsThereIsNoActiveLayoutAndTheStartIsTheRotationsStart) {
    // Starts as true so that the check below proves the call writes false.
    bool isNew = true;
    EXPECT_EQ(rotation.GetActiveEventLayout(isNew), nullptr);
    EXPECT_FALSE(isNew);
    EXPECT_EQ(rotation.GetNextEventLayout(), nullptr);
    EXPECT_EQ(EventLayouts::CalculateLayoutStartDate(), Start());
    EXPECT_EQ(EventLayouts::CalculateEventLayoutStartDate(1), Start());
    EXPECT_FALSE(rotation.GetActiveForEvents(Module::Cars::CarGroup::CLASSIC, 10));
    EXPECT_EQ(rotation.GetActiveRacesForCarGroup(Module::Cars::CarGroup::CLASSIC), 0);
}

TEST_F(EventLayoutsTest, LayoutsAreFoundByIdWithTheirIndex) {
    AddLayout(7, 4);
    AddLayout(3, 4);
    int index = -1;
    EXPECT_EQ(rotation.GetEventLayoutById(3, index), layouts[1].get());
    EXPECT_EQ(index, 1);
    // The index still holds 1 from the search before; a failed search must set it to -1.
    EXPECT_EQ(rotation.GetEventLayoutById(5, index), nullptr);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(rotation.GetIndexOfLayout(7), 0);
}

TEST_F(EventLayoutsTest, TheFirstLookAtANewLayoutWipesTheEventRecordsOnce) {
    EventLayout& first = AddLayout(1, 4);
    EventLayout& second = AddLayout(2, 4);
    AddEvent(first, EventSlotType::Daily, 101, 4 * Day);
    AddEvent(second, EventSlotType::Daily, 201, 4 * Day);
    Now(Start() + 1);
    bool isNew = false;
    EXPECT_EQ(rotation.GetActiveEventLayout(isNew), &first);
    EXPECT_TRUE(isNew);
    // Saved between two looks at the same layout: the second look must leave this record in place,
    // and the look after the switch must remove it.
    PlayerDB::Games().SaveEvent(101, 0, ClassicCarId, 500, ScoreType::Time);
    EXPECT_EQ(rotation.GetActiveEventLayout(isNew), &first);
    EXPECT_FALSE(isNew);
    EXPECT_NE(PlayerDB::Games().GetEventData(101), nullptr);

    Now(Start() + 4 * Day + 1);
    EXPECT_EQ(rotation.GetActiveEventLayout(isNew), &second);
    EXPECT_TRUE(isNew);
    EXPECT_EQ(PlayerDB::Games().GetEventData(101), nullptr);
    // The id of the layout last seen is kept in the player's data, and the look that follows no
    // longer reports it as new.
    EXPECT_EQ(PlayerDB::Games().currentEventLayoutId, 2);
    EXPECT_TRUE(PlayerDB::Games().HighlightEvent(EventSlotType::Daily));
    EXPECT_EQ(rotation.GetActiveEventLayout(isNew), &second);
    EXPECT_FALSE(isNew);
}

TEST_F(EventLayoutsTest, TheNextLayoutIsTheActiveOneWhileOneOfItsEventsIsToCome) {
    EventLayout& first = AddLayout(1, 4);
    EventLayout& second = AddLayout(2, 4);
    AddEvent(first, EventSlotType::Championship_2, 101, 2 * Day);
    AddEvent(first, EventSlotType::Championship_2, 102, 2 * Day);
    // One day in, event 102 is still to come, as it starts after two days. On day three it is
    // running and nothing follows it in the first layout.
    Now(Start() + Day);
    EXPECT_EQ(rotation.GetNextEventLayout(), &first);
    Now(Start() + 3 * Day);
    EXPECT_EQ(rotation.GetNextEventLayout(), &second);
}

} // namespace
