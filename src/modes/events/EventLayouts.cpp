/*
 * Works out from the clock which layout is running and when any layout starts. CurrentRun is the
 * core: it finds the run for now from the start date, the list order and each layout's LifeTime,
 * and the other date queries build on it. Changing the order or length of a layout therefore moves
 * the runs that follow. Looking up the active layout only reads, except for the overload with
 * isNew, which also updates the player's event data.
 */
#include "modes/events/EventLayouts.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/resources/Resources.h"
#include "foundation/time/UTCTime.h"
#include "foundation/utils/TimeUtil.h"
#include "modes/GameMode.h"
#include "modes/ModeDB.h"
#include "modes/events/EventLayout.h"

#include <chrono>
#include <optional>
#include <string>

namespace Module::Core {

namespace {

// A function-local static exists from its first use, so it does not depend on the order in which
// files set up their globals.
std::optional<std::int64_t>& KeptStartDate() {
    static std::optional<std::int64_t> date;
    return date;
}

// A new run of the game works the start date out again, in the time zone it then has.
[[maybe_unused]] const bool startDateReset = engine::StaticState::AddReset([] { KeptStartDate().reset(); });

} // namespace

EventLayouts* EventLayouts::Instance() {
    return ModeDB::GetGameMode<EventLayouts>();
}

void EventLayouts::ReadEventLayouts(const engine::Json& data) {
    eventLayouts.clear();
    for (const std::string& name : engine::JsonValue(data, "eventLayouts", std::vector<std::string>{})) {
        // Only loaded layouts enter the list, which is why LayoutAt can dereference without a
        // check. A skipped layout takes no days, so the runs after it move forward.
        if (EventLayout* layout = engine::Resources::Load<EventLayout>(name)) {
            eventLayouts.emplace_back(layout);
        } else {
            engine::Log::Error("Event layout \"{}\" cannot be read; the rotation goes on without it", name);
        }
    }
}

std::int64_t EventLayouts::DefaultModeStartDate() {
    using namespace std::chrono;
    return OstrelLib::Utils::TimeUtil::Date2UtcTimeStamp(local_days{year{2024} / August / 17} + hours{12});
}

std::int64_t EventLayouts::EventModeStartDate() {
    std::optional<std::int64_t>& date = KeptStartDate();
    if (!date) {
        date = DefaultModeStartDate();
    }
    return *date;
}

EventLayout& EventLayouts::LayoutAt(std::size_t index) const {
    // The index wraps, so callers may pass one past the end: with 3 layouts, index 3 is the first
    // again. An empty list would divide by zero, so callers check for that first.
    return *eventLayouts[index % eventLayouts.size()].Get();
}

EventLayouts::Run EventLayouts::CurrentRun() const {
    const std::int64_t now = UTCTime::Time();
    std::int64_t start = EventModeStartDate();
    // Whole passes of the rotation that ended before now are stepped over at once: every run of them ends before
    // now, so the walk below finds the same run.
    if (now > start) {
        std::int64_t pass = 0;
        for (std::size_t index = 0; index < eventLayouts.size(); ++index) {
            pass += LayoutAt(index).LifeTime();
        }
        // The minus one keeps the closing second of a pass inside that pass. With start 0 and a
        // pass of 10, now 10 gives 0 and now 11 gives 10. The pass is never zero, as each run
        // lasts at least a day.
        start += (now - start - 1) / pass * pass;
    }
    // Before the start date this first run is returned although it has not begun.
    Run run{0, start, start + LayoutAt(0).LifeTime()};
    // With runs of 4 and 3 days and now at day 12, start is day 7. The first run ends at day 11,
    // so the walk moves on to the second, days 11 to 14.
    while (run.end < now) {
        run.index = (run.index + 1) % eventLayouts.size();
        run.start = run.end;
        run.end = run.start + LayoutAt(run.index).LifeTime();
    }
    return run;
}

EventLayout* EventLayouts::GetActiveEventLayout() const {
    return eventLayouts.empty() ? nullptr : &LayoutAt(CurrentRun().index);
}

EventLayout* EventLayouts::GetActiveEventLayout(bool& isNew) const {
    isNew = false;
    EventLayout* layout = GetActiveEventLayout();
    if (layout == nullptr) {
        return nullptr;
    }
    PlayerGameData& games = PlayerDB::Games();
    // The comparison is with the id in the player's data, so the change is noticed even when it
    // happened while the game was closed.
    if (games.currentEventLayoutId != layout->id) {
        games.ResetEvents();
        games.SetEventLayout(*layout);
        isNew = true;
    }
    return layout;
}

EventLayout* EventLayouts::GetNextEventLayout() const {
    if (eventLayouts.empty()) {
        return nullptr;
    }
    const Run run = CurrentRun();
    EventLayout& active = LayoutAt(run.index);
    // With a single layout the index wraps to that same layout, so the result is then the active
    // one either way.
    return active.ScheduledEventExists() ? &active : &LayoutAt(run.index + 1);
}

std::int64_t EventLayouts::CalculateLayoutStartDate() {
    const EventLayouts* rotation = Instance();
    return rotation && !rotation->eventLayouts.empty() ? rotation->CurrentRun().start : EventModeStartDate();
}

std::int64_t EventLayouts::CalculateEventLayoutStartDate(std::int32_t id) {
    const EventLayouts* rotation = Instance();
    return rotation && !rotation->eventLayouts.empty() ? rotation->StartDateOf(id) : CalculateLayoutStartDate();
}

std::int64_t EventLayouts::StartDateOf(std::int32_t id) const {
    const Run run = CurrentRun();
    if (LayoutAt(run.index).id == id) {
        return run.start;
    }
    std::int64_t next = run.end;
    // Adds up the runs between the current one and the wanted layout. If the current run ends at
    // day 4 and the next layout lasts 3 days, the one after that starts at day 7. The steps stop
    // before a full turn, which would reach the current layout again.
    for (std::size_t step = 1; step < eventLayouts.size(); ++step) {
        const EventLayout& layout = LayoutAt(run.index + step);
        if (layout.id == id) {
            return next;
        }
        next += layout.LifeTime();
    }
    // No layout has the id: a whole pass of the rotation after the current run's start.
    return next;
}

EventLayout* EventLayouts::GetEventLayoutById(std::int32_t id) const {
    int index = -1;
    return GetEventLayoutById(id, index);
}

EventLayout* EventLayouts::GetEventLayoutById(std::int32_t id, int& index) const {
    // The index is written even on failure, when it becomes -1. It is a position in the loaded
    // list, so names that failed to load are not counted.
    index = GetIndexOfLayout(id);
    return index < 0 ? nullptr : eventLayouts[static_cast<std::size_t>(index)].Get();
}

int EventLayouts::GetIndexOfLayout(std::int32_t layoutId) const {
    for (std::size_t index = 0; index < eventLayouts.size(); ++index) {
        const EventLayout* layout = eventLayouts[index].Get();
        if (layout && layout->id == layoutId) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

bool EventLayouts::GetActiveForEvents(Cars::CarGroup group, int playerLevel) const {
    // Uses the overload that only reads, so asking this never resets the player's event progress.
    const EventLayout* layout = GetActiveEventLayout();
    return layout && layout->HasCarGroup(group, playerLevel);
}

int EventLayouts::GetActiveRacesForCarGroup(Cars::CarGroup group) const {
    const EventLayout* layout = GetActiveEventLayout();
    return layout ? layout->GetRacesNum(group) : 0;
}

} // namespace Module::Core
