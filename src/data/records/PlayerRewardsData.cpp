/*
 * Works out when the next daily reward is due and books claims into claimedDailyRewards. That list
 * carries the whole state: its length is the current day and its last entry's date starts the
 * wait, so one append moves both on. ClaimDailyReward books without testing the wait, so callers
 * check IsDailyRewardTimeExpired first.
 */
#include "data/records/PlayerRewardsData.h"

#include "data/dailyrewards/DailyReward.h"
#include "data/records/RecordIo.h"
#include "foundation/time/UTCTime.h"

bool PlayerRewardsData::IsDailyRewardTimeExpired() const {
    return claimedDailyRewards.empty() || UTCTime::IsPassTime(LastRewardClaimTime(), DAILY_CLAIM_TIME);
}

std::int64_t PlayerRewardsData::GetNextDailyRewardTime() const {
    if (!IsDailyRewardTimeExpired()) {
        // A claim dated 1000000 makes the next one due at 1086395.
        return LastRewardClaimTime() + DAILY_CLAIM_TIME;
    }
    return UTCTime::Time() + DAILY_CLAIM_TIME;
}

void PlayerRewardsData::ClaimDailyReward(const Module::DailyRewards::DailyReward& reward, bool isPremium) {
    ClaimedDailyReward claim;
    claim.type = reward.type;
    claim.date = UTCTime::Time();
    switch (reward.type) {
    case DailyRewardType::Currency:
        claim.currencies = {reward.currencyReward};
        break;
    case DailyRewardType::Car:
        claim.itemId = reward.carReward;
        break;
    case DailyRewardType::GiftBox:
        claim.currencies = reward.giftBoxRewards;
        if (!isPremium) {
            for (Currency& gift : claim.currencies) {
                gift.premiumValue = 0;
            }
        }
        break;
    case DailyRewardType::Avatar:
        claim.itemId = reward.avatarReward;
        break;
    }
    claimedDailyRewards.push_back(claim);
}

const ClaimedDailyReward* PlayerRewardsData::GetClaimedDailyReward(int day) const {
    // Days count from 0: after three claims, 0 to 2 are found and 3 gives null.
    if (day < 0 || day >= CurrentDay()) {
        return nullptr;
    }
    // The pointer leads into the vector, so don't keep it across a later claim or a reset.
    return &claimedDailyRewards[static_cast<std::size_t>(day)];
}

void to_json(engine::Json& json, const PlayerRewardsData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerRewardsData& record) {
    RecordIo::Read(json, record);
}
