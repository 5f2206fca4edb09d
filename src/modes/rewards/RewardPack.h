#pragma once

#include "modes/rewards/Reward.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace Module::Core {

class IRewardPackListener;

// Rewards granted together, claimed whole when the reward sequence shows the pack.
class RewardPack {
public:
    // Set only by a poster pack: the car whose poster parts it holds; 0 otherwise.
    std::int32_t carId = 0;
    // In the order added; none until the first add.
    std::optional<std::vector<std::shared_ptr<Reward>>> rewards;
    // Not saved; the caller keeps it alive while the pack waits.
    IRewardPackListener* listener = nullptr;

    RewardPack() = default;
    RewardPack(std::shared_ptr<Reward> reward, IRewardPackListener* listener);
    virtual ~RewardPack() = default;

    static std::shared_ptr<RewardPack> Create();
    static std::shared_ptr<RewardPack> Create(std::shared_ptr<Reward> reward, IRewardPackListener* listener);

    // A null reward is ignored.
    virtual RewardPack& Add(std::shared_ptr<Reward> reward);
    virtual void Remove(const Reward& reward);

    int RewardsNum() const;
    bool IsValid() const { return RewardsNum() > 0; }
    bool HasCurrencyReward() const;
    // Claims every reward in order, then tells the listener (also when the pack holds none).
    void Claim();

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("carId", self.carId);
    }
};

} // namespace Module::Core
