#include "data/dailyrewards/DB.h"

#include "data/PlayerDB.h"

#include <algorithm>

namespace Module::DailyRewards {

std::vector<DailyReward> DB::GetRewards(std::int32_t currentDay) const {
    (void)currentDay;
    const PlayerInventoryData& inventory = PlayerDB::Inventory();
    const bool hasDebt = inventory.loanCash > 0 || inventory.loanGold > 0 || inventory.loanCredits > 0;
    if (!hasDebt) {
        return rewards;
    }
    std::vector<DailyReward> shown;
    shown.reserve(rewards.size());
    for (const DailyReward& reward : rewards) {
        shown.push_back(UnderLoan(reward, inventory.loanCredits));
    }
    return shown;
}

DailyReward DB::UnderLoan(const DailyReward& reward, std::int32_t loanCredits) {
    switch (reward.type) {
    case DailyRewardType::GiftBox: {
        DailyReward box(DailyRewardType::GiftBox, reward.giftBoxRewards);
        if (loanCredits >= 1) {
            for (Currency& gift : box.giftBoxRewards) {
                if (gift.type == FundType::Credits) {
                    gift = Currency(FundType::Credits, 0);
                }
            }
        }
        return box;
    }
    case DailyRewardType::Currency:
        if (reward.currencyReward.type == FundType::Credits && loanCredits > 0) {
            return CreateDummyReward();
        }
        return DailyReward(DailyRewardType::Currency, reward.currencyReward);
    case DailyRewardType::Car:
    case DailyRewardType::Avatar:
    default:
        return reward;
    }
}

DailyReward DB::CreateDummyReward() {
    return DailyReward(DailyRewardType::Currency, Currency(FundType::Cash, 1000));
}

bool DB::HasCar(std::int32_t id) const {
    return std::any_of(rewards.begin(), rewards.end(), [id](const DailyReward& reward) {
        return reward.type == DailyRewardType::Car && reward.carReward == id;
    });
}

bool DB::Deserialize(const engine::Json& data) {
    rewards = engine::JsonValue(data, "rewards", rewards);
    return true;
}

} // namespace Module::DailyRewards
