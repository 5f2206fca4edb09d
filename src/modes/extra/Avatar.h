#pragma once

#include "data/records/IAvatar.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <memory>
#include <string>

namespace engine {
class UIAtlas;
}

namespace Module::Core::Extra {

// One picture of the avatar catalogue: free, sold for a currency, or open from a player level. Ownership and the
// current avatar live in the player's profile.
class Avatar : public IAvatar, public std::enable_shared_from_this<Avatar> {
public:
    // 1: the default avatar every profile owns.
    std::int32_t Id = 0;
    FundType priceType = FundType::Cash;
    // 0: free.
    std::int32_t price = 0;
    // The player level from which the avatar may be taken.
    std::int32_t levelLimit = 0;
    std::string spriteName;

    std::int32_t ID() const override { return Id; }
    FundType Currency() const override { return priceType; }
    std::int32_t Price() const override { return price; }
    // The player's balance covers the price.
    bool CanPurchase() const;

    // A free avatar of the first level is owned by everyone; any other when the profile holds it.
    bool Owned() const;
    void Purchase(bool sendAnalytics, bool fireCallback) const;
    // Records the avatar as owned; a newly owned one becomes the current one.
    void Unlock() const;
    // Makes a free or owned avatar the current one; nothing for one that is neither.
    void SetCurrent() const;
    bool IsCurrent() const;
    std::string GetName() const;
    static const engine::UIAtlas* GetAtlas();

    friend void from_json(const engine::Json& json, Avatar& avatar);
};

} // namespace Module::Core::Extra
