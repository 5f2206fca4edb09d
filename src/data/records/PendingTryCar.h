#pragma once

#include "engine/core/JsonFwd.h"

#include <cstdint>

// A try-car purchase waiting for payment: the event layout and event it was bought for, and the car.
struct PendingTryCar {
    std::int32_t layoutId = 0;
    std::int32_t eventId = 0;
    std::int32_t carId = 0;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("layoutId", self.layoutId);
        visit("eventId", self.eventId);
        visit("carId", self.carId);
    }
    friend void to_json(engine::Json& json, const PendingTryCar& record);
    friend void from_json(const engine::Json& json, PendingTryCar& record);
};
