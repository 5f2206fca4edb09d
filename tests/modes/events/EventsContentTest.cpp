/*
 * Reads the EventsGameMode asset into the fixture's rotation and checks that its layouts, slots,
 * events, races and pay tables agree with one another and with the car and chapter databases. The
 * tests build no layouts by hand, so a failure points at the data or at its reading. The checks
 * walk from layouts down to races and print the id of the entry concerned.
 */
#include "cars/catalogue/CarDB.h"
#include "engine/core/Json.h"
#include "engine/resources/Resources.h"
#include "modes/events/EventsFixture.h"
#include "race/flow/ChapterDB.h"
#include "race/flow/ChapterVariant.h"
#include "race/types/GameType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <string>

using Module::Cars::CarGroup;
using Module::Core::Event;
using Module::Core::EventGameSlot;
using Module::Core::EventLayout;
using Module::Core::EventRace;

namespace {

class EventsContentTest : public events_test::EventsFixture {
protected:
    void SetUp() override {
        EventsFixture::SetUp();
        mode = engine::Resources::ReadAssetData("EventsGameMode").value_or(engine::Json());
        rotation.ReadEventLayouts(mode);
    }

    // Kept whole after the layouts are read, because the pay tables are checked in the JSON
    // itself.
    engine::Json mode;
};

// The database lists main chapters by race type, so a variant is looked up through its main
// chapter. A type without a list counts as not playable.
bool PlayableIn(const Module::Chapters::ChapterVariant& track, const Module::Core::GameType& type) {
    const auto* chapters = Module::Chapters::ChapterDB::GetChaptersByGameType(type.id);
    return chapters && std::find(chapters->begin(), chapters->end(), track.main) != chapters->end();
}

TEST_F(EventsContentTest, ThreeLayoutsOfSevenSlotsWhoseEventsFillTheRun) {
    ASSERT_EQ(rotation.eventLayouts.size(), 3u);
    for (const auto& entry : rotation.eventLayouts) {
        const EventLayout& layout = *entry.Get();
        EXPECT_GE(layout.activeDays, 1) << layout.id;
        for (const EventGameSlot* slot : layout.Slots()) {
            ASSERT_FALSE(slot->events.empty()) << layout.id;
            EXPECT_EQ(slot->layoutId, layout.id);
            // The sum starts from a 64-bit zero because accumulate keeps its running total in the
            // type of the start value.
            const std::int64_t lifetimes =
                std::accumulate(slot->events.begin(), slot->events.end(), std::int64_t{0},
                                [](std::int64_t sum, const Event& ev) { return sum + ev.lifetime; });
            // Events of a slot run back to back, so equal sums mean no gap before the layout ends
            // and no event running past it.
            EXPECT_EQ(lifetimes, layout.LifeTime()) << layout.id << " slot " << static_cast<int>(slot->slotType);
            EXPECT_EQ(layout.GetSlot(slot->slotType), slot);
        }
        EXPECT_EQ(layout.championship2.events.size(), 2u);
        // One daily event for each day of the run.
        EXPECT_EQ(static_cast<std::int32_t>(layout.daily.events.size()), layout.activeDays);
        EXPECT_FALSE(layout.uiTemplate.empty());
    }
}

TEST_F(EventsContentTest, EventIdsAreTheLayoutsHundredsAndUnique) {
    std::set<std::int32_t> ids;
    int bonusEvents = 0;
    for (const auto& entry : rotation.eventLayouts) {
        const EventLayout& layout = *entry.Get();
        for (const EventGameSlot* slot : layout.Slots()) {
            for (const Event& ev : slot->events) {
                // The set spans all layouts, because event records are found by event id alone and
                // a repeated id would share one record.
                EXPECT_TRUE(ids.insert(ev.id).second) << ev.id;
                // Integer division takes the layout from the id: 203 / 100 = 2.
                EXPECT_EQ(ev.id / 100, layout.id) << ev.id;
                EXPECT_EQ(ev.layoutId, layout.id);
                EXPECT_EQ(ev.slotType, slot->slotType);
                EXPECT_GE(ev.levelLimit, 1);
                EXPECT_LE(ev.levelLimit, 10);
                EXPECT_FALSE(ev.coverSprite.empty());
                // Bonus events are counted in layout 3 alone, and exactly one is expected there.
                bonusEvents += ev.carGroup == CarGroup::BONUS && layout.id == 3 ? 1 : 0;
            }
        }
    }
    EXPECT_EQ(bonusEvents, 1);
}

TEST_F(EventsContentTest, EveryRaceRunsOnATrackOfItsTypeWithCarsOfTheEventsGroup) {
    for (const auto& entry : rotation.eventLayouts) {
        for (const EventGameSlot* slot : entry.Get()->Slots()) {
            ASSERT_NE(slot->gameType.Get(), nullptr);
            for (const Event& ev : slot->events) {
                ASSERT_NE(ev.GetGameType(), nullptr) << ev.id;
                // The same object is expected, not merely an equal type, and the races below are
                // held to it as well.
                EXPECT_EQ(ev.GetGameType(), slot->gameType.Get()) << ev.id;
                const auto* cars = Module::Cars::CarDB::GetCarsByGroup(ev.carGroup);
                EXPECT_TRUE(cars && !cars->empty()) << ev.id;
                EXPECT_GE(ev.GetRacesNum(), 1) << ev.id;
                EXPECT_LE(ev.GetRacesNum(), 3) << ev.id;
                for (const EventRace& race : ev.races) {
                    EXPECT_EQ(race.gameType.Get(), ev.GetGameType()) << ev.id;
                    // An assertion, since the track is dereferenced in the next check.
                    ASSERT_NE(race.raceTrack, nullptr) << ev.id;
                    EXPECT_TRUE(PlayableIn(*race.raceTrack, *ev.GetGameType())) << ev.id << " " << race.raceTrack->id;
                }
            }
        }
    }
}

TEST_F(EventsContentTest, EveryRaceTypeHasItsPayPerRace) {
    for (const char* table : {"vsRewards", "championshipRewards", "driftRewards", "rxRewaards", "enduranceRewards"}) {
        // The table has to exist before its values can be read, so a missing one ends the test
        // here.
        ASSERT_TRUE(mode.contains(table)) << table;
        // The default of 0 makes a missing amount fail in the same way as a pay of nothing.
        EXPECT_GT(mode[table].value("gold", 0), 0) << table;
        EXPECT_GT(mode[table].value("cash", 0), 0) << table;
    }
}

} // namespace
