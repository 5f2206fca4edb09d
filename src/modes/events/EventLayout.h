#pragma once

#include "data/records/CarGroup.h"
#include "data/records/IEventLayout.h"
#include "engine/resources/Asset.h"
#include "modes/events/EventGameSlot.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace Module::Core {

// The events on offer for one run of the rotation: seven slots, each running its events back to back from the
// run's start. The run's dates come from the rotation.
// Data: {"activeDays", "id", "uiTemplate" (template name), "championship1", "championship2", "driftTournament",
// "daily", "rallycross", "rallycross2", "endurance" (slots)}.
class EventLayout : public engine::Asset, public IEventLayout {
public:
    static constexpr std::int64_t ONE_DAY = 86400;

    std::int32_t activeDays = 4;
    // The working list of GetCarGroups.
    std::vector<Cars::CarGroup> availableCarGroupsPool;
    std::int32_t id = 0;
    std::string uiTemplate;
    EventGameSlot championship1;
    EventGameSlot championship2;
    EventGameSlot driftTournament;
    EventGameSlot daily;
    EventGameSlot rallycross;
    EventGameSlot rallycross2;
    EventGameSlot endurance;

    bool Deserialize(const engine::Json& data) override;

    // The slots in field order.
    std::array<EventGameSlot*, 7> Slots();
    std::array<const EventGameSlot*, 7> Slots() const;
    // The slot of the type; null for a value outside the enum.
    EventGameSlot* GetSlot(EventSlotType type);
    const EventGameSlot* GetSlot(EventSlotType type) const;

    // A layout of less than a day runs one day: the rotation needs runs of positive length.
    std::int64_t LifeTime() const { return std::max(activeDays, 1) * ONE_DAY; }
    std::int64_t StartDate() const;
    std::int64_t EndDate() const { return StartDate() + LifeTime(); }
    std::int64_t GetLifetime() const { return EndDate(); }
    std::int64_t GetRemainingStartTime() const;
    bool IsStarted() const;
    bool IsExpired() const;
    // The start of the slot's event in this layout's current or next run; the run's start for an id not in it.
    std::int64_t CalculateEventStartDate(std::int32_t eventId, EventSlotType type) const;
    Event* GetActiveEventForGameSlot(EventSlotType type);
    Event* GetNextEvent(EventSlotType type);
    bool ScheduledEventExists() const;
    bool IsComplete() const;
    // Some event of the group open at the level in a slot, active or still to come.
    bool HasCarGroup(Cars::CarGroup group, int playerLevel) const;
    // The first event of the group not expired; -1 when none.
    std::int32_t GetCarGroupEventId(Cars::CarGroup group) const;
    // The car groups of the slots' active events the player may race now, each once, bonus cars left out.
    const std::vector<Cars::CarGroup>& GetCarGroups();
    int GetRacesNum() const;
    int GetRacesNum(Cars::CarGroup group) const;

    // What the player data reads of the layout.
    std::int32_t Id() const override { return id; }
    const ::IEvent* GetActiveEventForGameSlot(EventSlotType type) const override;
    bool IsActiveBonusEvent(std::int32_t eventId) const override;

private:
    template <typename Count> int CountActiveRaces(Count counts) const;
};

} // namespace Module::Core
