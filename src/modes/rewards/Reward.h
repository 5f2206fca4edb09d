#pragma once

#include "engine/math/Vector3.h"

#include <cstdint>
#include <string>

namespace Module::Core {

// One reward of a pack: what it grants is booked by Claim; OnClick plays what the player sees when collecting it.
class Reward {
public:
    // The car the reward is booked on; 0 for none.
    std::int32_t carId = 0;
    // Where it was earned ("vs_game_over", "daily_reward", ...); also picks the claim rules.
    std::string location;

    virtual ~Reward() = default;

    virtual void Claim() = 0;
    virtual void OnClick(engine::Vector3 position) { (void)position; }

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("carId", self.carId);
        visit("location", self.location);
    }
};

} // namespace Module::Core
