/*
 * Loads the daily-rewards table and builds the view of it that the player sees. Without debt the
 * view is a plain copy; with debt each entry goes through UnderLoan together with the credits
 * still owed. The stored table is not changed by either path.
 */
#include "data/dailyrewards/DB.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerRewardsData.h"
#include "data/records/VehicleData.h"
#include "engine/core/Json.h"

#include <algorithm>

namespace Module::DailyRewards {

std::vector<DailyReward> DB::GetRewards(std::int32_t currentDay) const {
    (void)currentDay;
    const PlayerInventoryData& inventory = PlayerDB::Inventory();
    if (!inventory.HasDebt()) {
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
        // The constructor takes the loan's share from each gift. Credits gifts are then set to
        // zero rather than erased while credits are owed, so the box keeps its number of gifts and
        // their order.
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
        // Built anew because the constructor applies the loan's share; returning the entry itself
        // would show the table's full amount.
        return DailyReward(DailyRewardType::Currency, reward.currencyReward);
    case DailyRewardType::Car:
    case DailyRewardType::Avatar:
    default:
        return reward;
    }
}

DailyReward DB::CreateDummyReward() {
    // Built directly: the stand-in keeps its whole amount even while a cash loan is open.
    DailyReward reward;
    reward.type = DailyRewardType::Currency;
    reward.currencyReward = Currency(FundType::Cash, 1000);
    return reward;
}

bool DB::HasCar(std::int32_t id) const {
    // The type must match too, since entries of other types also have a carReward field. An empty
    // table gives false.
    return std::any_of(rewards.begin(), rewards.end(), [id](const DailyReward& reward) {
        return reward.type == DailyRewardType::Car && reward.carReward == id;
    });
}

bool DB::Deserialize(const engine::Json& data) {
    // The present list is passed as the fallback value.
    rewards = engine::JsonValue(data, "rewards", rewards);
    return true;
}

} // namespace Module::DailyRewards
