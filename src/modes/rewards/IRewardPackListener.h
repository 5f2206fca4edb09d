#pragma once

namespace Module::Core {

class RewardPack;

// Told once a pack has been claimed; the listener is never saved with the pack.
class IRewardPackListener {
public:
    virtual ~IRewardPackListener() = default;
    virtual void OnRewardPackRewardsClaimed(RewardPack& pack) = 0;
};

} // namespace Module::Core
