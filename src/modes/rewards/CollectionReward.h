#pragma once

#include "modes/rewards/Reward.h"

#include <cstdint>
#include <memory>
#include <string>

namespace Module::Collections {
class ICollectable;
}

namespace Module::Core {

// A trophy or a car part to collect, by id.
class CollectionReward : public Reward {
public:
    std::int32_t collectionId = 0;
    bool isTrophy = false;

    CollectionReward() = default;
    CollectionReward(const Collections::ICollectable& collection, std::string location);

    static std::shared_ptr<CollectionReward> Create(const Collections::ICollectable& collection, std::string location);

    // The trophy or car part of the id in its set; null when the set has none (a trophy also when complete).
    Collections::ICollectable* GetCollection() const;
    void Claim() override;

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        Reward::Fields(self, visit);
        visit("collectionId", self.collectionId);
        visit("isTrophy", self.isTrophy);
    }
};

} // namespace Module::Core
