/*
 * Shared base for the reward tests, with short access to the reward queue and the player's wallet,
 * factories for simple packs and a listener that records claims.
 */
#pragma once

#include "data/PlayerDB.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/PlayerRewardsData.h"
#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/IRewardPackListener.h"
#include "modes/rewards/RewardPack.h"
#include "modes/rewards/Rewards.h"
#include "race/racers/RaceFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace modes_test {

// Counts the packs it is told about.
class CountingListener : public Module::Core::IRewardPackListener {
public:
    // Only the address is kept, not ownership, so an entry may be read only while its pack is
    // alive.
    void OnRewardPackRewardsClaimed(Module::Core::RewardPack& pack) override { told.push_back(&pack); }
    std::vector<Module::Core::RewardPack*> told;
};

// A fresh player with the car catalogue and an empty reward queue.
class RewardsFixture : public race_test::RaceFixture {
protected:
    // Current() is asked on each call, so a test sees the new queue after the rewards record was
    // cleared, reset or loaded.
    static Module::Core::Rewards& Queue() { return Module::Core::Rewards::Current(); }
    static PlayerInventoryData& Wallet() { return PlayerDB::Inventory(); }

    static std::shared_ptr<Module::Core::RewardPack> CashPack(std::int32_t amount) {
        return Module::Core::RewardPack::Create(
            Module::Core::CurrencyReward::Create(Currency(FundType::Cash, amount), "free_game_over"), nullptr);
    }
    static std::shared_ptr<Module::Core::RewardPack> EmptyPack() { return Module::Core::RewardPack::Create(); }
};

} // namespace modes_test
