#pragma once

#include "modes/rewards/Reward.h"

#include <cstdint>
#include <memory>

namespace Module::Core {

// Bonus-spin tries, shown only: the spins were granted when the pack was made.
class SpinReward : public Reward {
public:
    std::int32_t value = 0;

    SpinReward() = default;
    explicit SpinReward(std::int32_t value) : value(value) {}

    static std::shared_ptr<SpinReward> Create(std::int32_t value) { return std::make_shared<SpinReward>(value); }

    void Claim() override {}

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        Reward::Fields(self, visit);
        visit("value", self.value);
    }
};

} // namespace Module::Core
