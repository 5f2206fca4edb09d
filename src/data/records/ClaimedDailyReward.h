#pragma once

#include "data/records/Currency.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <vector>

enum class DailyRewardType : std::uint8_t { Currency = 0, Car = 1, GiftBox = 2, Avatar = 3 };

// One claimed daily reward.
struct ClaimedDailyReward {
    DailyRewardType type = DailyRewardType::Currency;
    // The car id of a car claim, the avatar id of an avatar claim, else 0.
    std::int32_t itemId = 0;
    // Game-clock time of the claim.
    std::int64_t date = 0;
    // The amounts of a currency or gift-box claim.
    std::vector<Currency> currencies;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("type", self.type);
        visit("itemId", self.itemId);
        visit("date", self.date);
        visit("currencies", self.currencies);
    }
    friend void to_json(engine::Json& json, const ClaimedDailyReward& record);
    friend void from_json(const engine::Json& json, ClaimedDailyReward& record);
};
