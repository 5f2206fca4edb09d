#pragma once

#include "data/records/IPremiumPlan.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>

// The premium subscription.
struct SubData {
    // The plan product's id; empty without a plan.
    std::string id;
    // End of the paid period (game-clock seconds); 0 = no plan.
    std::int64_t expiryTime = 0;
    std::int64_t startTime = 0;

    // A plan is set and the game clock is at most 120 s past its end.
    bool WasPremium() const;
    // The store catalogue's plan of the record's id; null when the catalogue has none.
    const IPremiumPlan* GetPlan() const;
    // The plan while the record is active; null otherwise.
    const IPremiumPlan* GetActivePlan() const { return WasPremium() ? GetPlan() : nullptr; }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("id", self.id);
        visit("expiryTime", self.expiryTime);
        visit("startTime", self.startTime);
    }
    friend void to_json(engine::Json& json, const SubData& record);
    friend void from_json(const engine::Json& json, SubData& record);
};
