/*
 * Holds a pack's rewards in a list that exists only after the first non-null add, so the methods
 * here test for a missing list before they use it. Claiming calls the listener last, when the
 * rewards are already booked. Entries can be null, because a pack read back from storage keeps its
 * empty slots.
 */
#include "modes/rewards/RewardPack.h"

#include "modes/rewards/CurrencyReward.h"
#include "modes/rewards/IRewardPackListener.h"

#include <algorithm>

namespace Module::Core {

RewardPack::RewardPack(std::shared_ptr<Reward> reward, IRewardPackListener* listener) : listener(listener) {
    Add(std::move(reward));
}

std::shared_ptr<RewardPack> RewardPack::Create() {
    return std::make_shared<RewardPack>();
}

std::shared_ptr<RewardPack> RewardPack::Create(std::shared_ptr<Reward> reward, IRewardPackListener* listener) {
    return std::make_shared<RewardPack>(std::move(reward), listener);
}

RewardPack& RewardPack::Add(std::shared_ptr<Reward> reward) {
    if (!reward) {
        return *this;
    }
    if (!rewards) {
        rewards.emplace();
        rewards->reserve(1);
    }
    rewards->push_back(std::move(reward));
    return *this;
}

// Matches by object address, not by value, and removes only the first match; an emptied list stays
// present with a count of 0.
void RewardPack::Remove(const Reward& reward) {
    if (!rewards) {
        return;
    }
    auto held = std::find_if(rewards->begin(), rewards->end(),
                             [&](const std::shared_ptr<Reward>& entry) { return entry.get() == &reward; });
    if (held != rewards->end()) {
        rewards->erase(held);
    }
}

int RewardPack::RewardsNum() const {
    return rewards ? static_cast<int>(rewards->size()) : 0;
}

bool RewardPack::HasCurrencyReward() const {
    return rewards && std::any_of(rewards->begin(), rewards->end(), [](const std::shared_ptr<Reward>& reward) {
               return dynamic_cast<const CurrencyReward*>(reward.get()) != nullptr;
           });
}

void RewardPack::Claim() {
    if (rewards) {
        for (const std::shared_ptr<Reward>& reward : *rewards) {
            // RewardsNum counts null slots too, so a pack can pass IsValid and still have entries
            // to skip here.
            if (reward) {
                reward->Claim();
            }
        }
    }
    if (listener != nullptr) {
        listener->OnRewardPackRewardsClaimed(*this);
    }
}

} // namespace Module::Core
