#pragma once

#include "data/records/ClaimedDailyReward.h"
#include "data/records/RecordIo.h"
#include "data/records/Rewards.h"

#include <cstdint>
#include <vector>

// The reward packs waiting to be granted and the daily rewards claimed so far.
struct PlayerRewardsData {
    static constexpr std::int32_t DAILY_CLAIM_TIME = 86395;

    Module::Core::Rewards rewardSequence;
    // In claim order.
    std::vector<ClaimedDailyReward> claimedDailyRewards;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("rewardSequence", self.rewardSequence);
        visit("claimedDailyRewards", self.claimedDailyRewards);
    }
    friend void to_json(engine::Json& json, const PlayerRewardsData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, PlayerRewardsData& record) { RecordIo::Read(json, record); }
};
