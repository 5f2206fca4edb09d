#pragma once

#include "data/records/CarGroup.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/Object.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Module::Core {

class EventLayout;

// The rotation of the event layouts: from a fixed local date the layouts take turns, each for its run of days, so
// every device shows the same layout at the same local time without asking a server. Every query walks the runs
// again from the start date; only that date is kept. The events mode holds it.
// Data: {"eventLayouts": [layout asset name, ...]}.
class EventLayouts {
public:
    virtual ~EventLayouts() = default;

    std::vector<engine::Ref<EventLayout>> eventLayouts;

    // The rotation of the mode database's events mode; null without one.
    static EventLayouts* Instance();

    void ReadEventLayouts(const engine::Json& data);

    // 17 August 2024, 12:00:00 in the game's time zone, as Unix seconds.
    static std::int64_t DefaultModeStartDate();
    // DefaultModeStartDate, worked out on first use and kept for the run.
    static std::int64_t EventModeStartDate();

    // The layout whose run covers now; null without layouts.
    EventLayout* GetActiveEventLayout() const;
    // The same; a layout other than the one the player saw last wipes the player's event progress and is recorded,
    // and isNew tells so.
    EventLayout* GetActiveEventLayout(bool& isNew) const;
    // The active layout while one of its events is still to start in this run, else the one after it.
    EventLayout* GetNextEventLayout() const;
    // The start of the run that covers now; the rotation's start without layouts.
    static std::int64_t CalculateLayoutStartDate();
    // The start of the layout's current run when it is the active one, else of its next run.
    static std::int64_t CalculateEventLayoutStartDate(std::int32_t id);
    EventLayout* GetEventLayoutById(std::int32_t id) const;
    EventLayout* GetEventLayoutById(std::int32_t id, int& index) const;
    int GetIndexOfLayout(std::int32_t layoutId) const;
    bool GetActiveForEvents(Cars::CarGroup group, int playerLevel) const;
    int GetActiveRacesForCarGroup(Cars::CarGroup group) const;

private:
    struct Run {
        std::size_t index = 0;
        std::int64_t start = 0;
        std::int64_t end = 0;
    };

    // The run covering now, the last second of a run still its own; the list must not be empty.
    Run CurrentRun() const;
    EventLayout& LayoutAt(std::size_t index) const;
    std::int64_t StartDateOf(std::int32_t id) const;
};

} // namespace Module::Core
