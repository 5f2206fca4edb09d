/*
 * Loads one layout with its seven slots and answers questions about its events by walking those
 * slots. Slot lookups go by type through GetSlot, and questions about the whole layout go through
 * Slots. The layout stores no dates: StartDate asks the rotation on each call, and the end, the
 * remaining time and the start of each event follow from it. Because the rotation measures runs
 * with LifeTime, that method must not depend on StartDate, or the two would call each other
 * without end.
 */
#include "modes/events/EventLayout.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerProfileData.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "foundation/time/UTCTime.h"
#include "modes/events/EventLayouts.h"

#include <algorithm>

namespace Module::Core {

namespace {

EventGameSlot ReadSlot(const engine::Json& data, const char* key) {
    // A missing slot becomes a default one with no events, which counts as complete and offers
    // nothing to race.
    return engine::JsonValue(data, key, EventGameSlot{});
}

} // namespace

bool EventLayout::Deserialize(const engine::Json& data) {
    activeDays = engine::JsonValue(data, "activeDays", activeDays);
    id = engine::JsonValue(data, "id", id);
    // The value is only logged here and stays as read. LifeTime raises it, so 0 days still gives a
    // run of 86400 seconds. The id is read first so that the message can name the layout.
    if (activeDays < 1) {
        engine::Log::Error("Event layout {} runs {} days; it runs one", id, activeDays);
    }
    uiTemplate = engine::JsonValue(data, "uiTemplate", uiTemplate);
    championship1 = ReadSlot(data, "championship1");
    championship2 = ReadSlot(data, "championship2");
    driftTournament = ReadSlot(data, "driftTournament");
    daily = ReadSlot(data, "daily");
    rallycross = ReadSlot(data, "rallycross");
    rallycross2 = ReadSlot(data, "rallycross2");
    endurance = ReadSlot(data, "endurance");
    return true;
}

std::array<EventGameSlot*, 7> EventLayout::Slots() {
    // The order decides which event wins in GetCarGroupEventId and the order of the groups from
    // GetCarGroups. Keep it the same in both overloads, and add a new slot here, in GetSlot and in
    // Deserialize.
    return {&championship1, &championship2, &driftTournament, &daily, &rallycross, &rallycross2, &endurance};
}

std::array<const EventGameSlot*, 7> EventLayout::Slots() const {
    return {&championship1, &championship2, &driftTournament, &daily, &rallycross, &rallycross2, &endurance};
}

EventGameSlot* EventLayout::GetSlot(EventSlotType type) {
    return const_cast<EventGameSlot*>(std::as_const(*this).GetSlot(type));
}

const EventGameSlot* EventLayout::GetSlot(EventSlotType type) const {
    // The field is chosen by the type asked for; the slotType read from the data plays no part.
    // Without a default label a compiler can warn when a new enum value has no case.
    switch (type) {
    case EventSlotType::Championship_1:
        return &championship1;
    case EventSlotType::Championship_2:
        return &championship2;
    case EventSlotType::DriftTournament:
        return &driftTournament;
    case EventSlotType::Daily:
        return &daily;
    case EventSlotType::Rallycross_1:
        return &rallycross;
    case EventSlotType::Rallycross_2:
        return &rallycross2;
    case EventSlotType::Endurance:
        return &endurance;
    }
    return nullptr;
}

std::int64_t EventLayout::StartDate() const {
    return EventLayouts::CalculateEventLayoutStartDate(id);
}

std::int64_t EventLayout::GetRemainingStartTime() const {
    // Seconds until the start; zero or negative once the run has begun.
    return StartDate() - UTCTime::Time();
}

bool EventLayout::IsStarted() const {
    return UTCTime::Time() >= StartDate();
}

bool EventLayout::IsExpired() const {
    return UTCTime::Time() >= EndDate();
}

// Adds up the lifetimes of the events before the wanted one. With lifetimes of 100, 200 and 50
// seconds, the third event starts 300 seconds after the run does. If an id occurs twice in the
// slot, the first one counts.
std::int64_t EventLayout::CalculateEventStartDate(std::int32_t eventId, EventSlotType type) const {
    const std::int64_t start = StartDate();
    const EventGameSlot* slot = GetSlot(type);
    if (slot == nullptr) {
        return start;
    }
    std::int64_t eventStart = start;
    for (const Event& ev : slot->events) {
        if (ev.id == eventId) {
            return eventStart;
        }
        eventStart += ev.lifetime;
    }
    // An unknown id gets the run's start, not the sum of all lifetimes that eventStart holds by
    // now.
    return start;
}

Event* EventLayout::GetActiveEventForGameSlot(EventSlotType type) {
    EventGameSlot* slot = GetSlot(type);
    return slot ? slot->GetActiveEvent() : nullptr;
}

const ::IEvent* EventLayout::GetActiveEventForGameSlot(EventSlotType type) const {
    const EventGameSlot* slot = GetSlot(type);
    return slot ? slot->GetActiveEvent() : nullptr;
}

Event* EventLayout::GetNextEvent(EventSlotType type) {
    EventGameSlot* slot = GetSlot(type);
    return slot ? slot->GetNextEvent() : nullptr;
}

bool EventLayout::ScheduledEventExists() const {
    // The clock is read once, so every event is compared with the same moment.
    const std::int64_t now = UTCTime::Time();
    const auto slots = Slots();
    return std::any_of(slots.begin(), slots.end(), [now](const EventGameSlot* slot) {
        return std::any_of(slot->events.begin(), slot->events.end(),
                           [now](const Event& ev) { return ev.StartDate() > now; });
    });
}

bool EventLayout::IsComplete() const {
    const auto slots = Slots();
    return std::all_of(slots.begin(), slots.end(), [](const EventGameSlot* slot) { return slot->IsComplete(); });
}

bool EventLayout::IsActiveBonusEvent(std::int32_t eventId) const {
    for (const EventGameSlot* slot : Slots()) {
        const Event* active = slot->GetActiveEvent();
        // The id and the bonus group must both match on a slot's active event. A match on the id
        // alone does not end the search, and later slots are still looked at.
        if (active && active->id == eventId && active->carGroup == Cars::CarGroup::BONUS) {
            return true;
        }
    }
    return false;
}

bool EventLayout::HasCarGroup(Cars::CarGroup group, int playerLevel) const {
    const auto slots = Slots();
    return std::any_of(slots.begin(), slots.end(), [group, playerLevel](const EventGameSlot* slot) {
        return std::any_of(slot->events.begin(), slot->events.end(), [group, playerLevel](const Event& ev) {
            // Unlike GetCarGroups, this also counts events still to come and events already
            // completed, and it takes the level from the caller.
            return ev.carGroup == group && ev.levelLimit <= playerLevel && !ev.IsExpired();
        });
    });
}

std::int32_t EventLayout::GetCarGroupEventId(Cars::CarGroup group) const {
    for (const EventGameSlot* slot : Slots()) {
        for (const Event& ev : slot->events) {
            if (ev.carGroup == group && !ev.IsExpired()) {
                return ev.id;
            }
        }
    }
    return -1;
}

const std::vector<Cars::CarGroup>& EventLayout::GetCarGroups() {
    // The result is a reference to this member, so the next call overwrites what an earlier caller
    // still holds. Copy the list to keep it.
    availableCarGroupsPool.clear();
    const std::int32_t level = PlayerDB::User().Level();
    for (EventGameSlot* slot : Slots()) {
        const Event* active = slot->events.empty() ? nullptr : slot->GetActiveEvent();
        if (active == nullptr || active->carGroup == Cars::CarGroup::BONUS || level < active->levelLimit ||
            active->IsCompleted()) {
            continue;
        }
        // Two slots may run the same group at once; it is listed once, at the place of the first
        // slot that has it.
        if (std::find(availableCarGroupsPool.begin(), availableCarGroupsPool.end(), active->carGroup) ==
            availableCarGroupsPool.end()) {
            availableCarGroupsPool.push_back(active->carGroup);
        }
    }
    return availableCarGroupsPool;
}

// Adds the race counts of the active events that the predicate accepts, at most one event per
// slot. Completed events count as well. With active events of 3 and 5 races, the sum is 8.
template <typename Count> int EventLayout::CountActiveRaces(Count counts) const {
    int races = 0;
    for (const EventGameSlot* slot : Slots()) {
        const Event* active = slot->GetActiveEvent();
        if (active && counts(*active)) {
            races += active->GetRacesNum();
        }
    }
    return races;
}

int EventLayout::GetRacesNum() const {
    return CountActiveRaces([](const Event&) { return true; });
}

int EventLayout::GetRacesNum(Cars::CarGroup group) const {
    return CountActiveRaces([group](const Event& ev) { return ev.carGroup == group; });
}

} // namespace Module::Core
