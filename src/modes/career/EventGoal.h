#pragma once

#include "engine/core/JsonFwd.h"
#include "ui/services/ModeServices.h"

#include <cstdint>
#include <string>

namespace Module::Core {

// One goal of an event: a rank to reach over the event (Position), or a total of drift points, turbo metres or
// seconds above the high-speed threshold (HiSpeed, saved in milliseconds) to gather over its races.
// Data: {"type" (0 Position, 1 Drift, 2 Turbo, 3 HiSpeed), "value"}.
struct EventGoal {
    static constexpr std::int32_t MillisecondsPerSecond = 1000;

    EventGoalType type = EventGoalType::Position;
    std::int32_t value = 0;

    // The target in the unit the saved total has: milliseconds for HiSpeed, the value itself otherwise.
    std::int32_t GetValue() const;
    // The goal as the event menus describe it.
    std::string GetText() const;

    friend void from_json(const engine::Json& json, EventGoal& goal);
};

} // namespace Module::Core
