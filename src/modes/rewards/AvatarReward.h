#pragma once

#include "data/records/IAvatar.h"
#include "modes/rewards/Reward.h"

#include <cstdint>
#include <memory>

namespace Module::Core {

// An avatar for the profile; one the player did not own yet also becomes the current one.
class AvatarReward : public Reward {
public:
    std::int32_t avatarId = 0;

    AvatarReward() = default;
    explicit AvatarReward(std::int32_t avatarId) : avatarId(avatarId) {}

    static std::shared_ptr<AvatarReward> Create(std::int32_t avatarId) {
        return std::make_shared<AvatarReward>(avatarId);
    }

    // The catalogue's avatar of the id; null when the catalogue has none of it.
    std::shared_ptr<const IAvatar> GetAvatar() const;
    // An id the catalogue does not have unlocks nothing and is logged.
    void Claim() override;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        Reward::Fields(self, visit);
        visit("avatarId", self.avatarId);
    }
};

} // namespace Module::Core
