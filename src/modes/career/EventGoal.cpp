/*
 * Reads an event goal and gives its target in the unit of the saved totals.
 */
#include "modes/career/EventGoal.h"

#include "engine/core/Json.h"
#include "ui/localization/Strings.h"

namespace Module::Core {

std::int32_t EventGoal::GetValue() const {
    return type == EventGoalType::HiSpeed ? value * MillisecondsPerSecond : value;
}

std::string EventGoal::GetText() const {
    return Strings::GetEventGoalDescription(type, GetValue());
}

void from_json(const engine::Json& json, EventGoal& goal) {
    // The current value is the default, so an absent key leaves the field unchanged.
    goal.type = engine::JsonValue(json, "type", goal.type);
    goal.value = engine::JsonValue(json, "value", goal.value);
}

} // namespace Module::Core
