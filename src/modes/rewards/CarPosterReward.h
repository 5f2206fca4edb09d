#pragma once

#include "modes/rewards/Reward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Module::Core {

// One part of a car's poster (the car in carId).
class CarPosterReward : public Reward {
public:
    std::int32_t partIndex = 0;

    CarPosterReward() = default;
    CarPosterReward(std::int32_t carId, std::int32_t partIndex, std::string location);

    static std::shared_ptr<CarPosterReward> Create(std::int32_t carId, std::int32_t partIndex, std::string location) {
        return std::make_shared<CarPosterReward>(carId, partIndex, std::move(location));
    }

    // Nothing for a car the catalogue does not have.
    void Claim() override;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        Reward::Fields(self, visit);
        visit("partIndex", self.partIndex);
    }
};

} // namespace Module::Core
