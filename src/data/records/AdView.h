#pragma once

#include "data/records/AdPlacement.h"
#include "data/services/AdServices.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>

// The views of one ad placement and kind (PlayerDB::AdView).
struct AdView {
    AdPlacement placement = AdPlacement::Gold;
    AdType type = AdType::Rewarded;
    // Game-clock time of the last view; 0 when none.
    std::int64_t lastView = 0;
    // Views since the record was last cleared.
    std::int32_t count = 0;

    static AdView Empty(AdPlacement placement, AdType type) { return {placement, type, 0, 0}; }

    // The server's rules of the pair; all zeros without an ads service.
    AdCredents Credents() const { return AdServices::Current().GetAdCredents(placement, type); }
    // The cap does not block a view now.
    bool IsResetted() const;
    // The minimum gap since the last view has passed.
    bool IsFrequencyTimeOut() const;
    std::int64_t GetFrequencyEndDate() const { return lastView + Credents().freq; }
    std::int64_t GetResetDate() const { return lastView + Credents().reset; }
    void Reset() {
        count = 0;
        lastView = 0;
    }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("placement", self.placement);
        visit("type", self.type);
        visit("lastView", self.lastView);
        visit("count", self.count);
    }
    friend void to_json(engine::Json& json, const AdView& record);
    friend void from_json(const engine::Json& json, AdView& record);
};
