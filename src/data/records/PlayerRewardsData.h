#pragma once

#include "data/records/ClaimedDailyReward.h"
#include "data/records/StoredRewardQueue.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <vector>

namespace Module::DailyRewards {
class DailyReward;
}

// The reward packs waiting to be granted and the daily rewards claimed so far.
struct PlayerRewardsData {
    static constexpr std::int32_t DAILY_CLAIM_TIME = 86395;

    StoredRewardQueue rewardSequence;
    // In claim order.
    std::vector<ClaimedDailyReward> claimedDailyRewards;

    // The player's day in the table: the number of claims.
    std::int32_t CurrentDay() const { return static_cast<std::int32_t>(claimedDailyRewards.size()); }
    // The time of the last claim; 0 without one.
    std::int64_t LastRewardClaimTime() const {
        return claimedDailyRewards.empty() ? 0 : claimedDailyRewards.back().date;
    }
    // Nothing was claimed yet, or a day (less five seconds) has passed since the last claim.
    bool IsDailyRewardTimeExpired() const;
    std::int64_t GetNextDailyRewardTime() const;
    // Books the claim of a table entry; `isPremium` false keeps only the plain amounts of a gift box.
    void ClaimDailyReward(const Module::DailyRewards::DailyReward& reward, bool isPremium);
    // The claim of a day; null when that day was not claimed.
    const ClaimedDailyReward* GetClaimedDailyReward(int day) const;
    void Reset() {
        rewardSequence = {};
        claimedDailyRewards.clear();
    }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("rewardSequence", self.rewardSequence);
        visit("claimedDailyRewards", self.claimedDailyRewards);
    }
    friend void to_json(engine::Json& json, const PlayerRewardsData& record);
    friend void from_json(const engine::Json& json, PlayerRewardsData& record);
};
