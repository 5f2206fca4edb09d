#pragma once

#include "data/records/CarRepairState.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>

// One damageable part of a car.
struct BodyPartData {
    // Condition in percent; 100 = intact.
    std::uint8_t value = 0;
    // Game-clock time at which the part's running repair ends; 0 = no repair.
    std::int64_t repairEndTime = 0;

    // With a timer: Complete once it has passed, else Repairing. Without: Required at minVal or below (below
    // minVal from 100 up, so an intact part never requires a repair), else None.
    Module::Cars::CarRepairState GetRepairState(int minVal) const;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("value", self.value);
        visit("repairEndTime", self.repairEndTime);
    }
    friend void to_json(engine::Json& json, const BodyPartData& record);
    friend void from_json(const engine::Json& json, BodyPartData& record);
};
