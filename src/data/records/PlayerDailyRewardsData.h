#pragma once

#include "data/records/ClaimedDailyReward.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <vector>

// The daily-reward claims in the form of older files; only the save-data migration reads them.
struct PlayerDailyRewardsData {
    static constexpr std::int32_t CLAIM_TIME = 86395;

    std::vector<ClaimedDailyReward> claimedDailyRewards;

    void Reset() { claimedDailyRewards.clear(); }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("claimedDailyRewards", self.claimedDailyRewards);
    }
    friend void to_json(engine::Json& json, const PlayerDailyRewardsData& record);
    friend void from_json(const engine::Json& json, PlayerDailyRewardsData& record);
};
