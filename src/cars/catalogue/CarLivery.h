#pragma once

#include "data/records/IPurchasable.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <string>

namespace Module::Cars {

// A paint scheme a car can wear, bought with gold. A car's first livery has id 1.
class CarLivery : public IPurchasable {
public:
    std::uint8_t id = 0;
    std::string buttonSprite;
    // The body texture, by asset name.
    std::string carTexture;

    std::int32_t ID() const override { return id; }
    FundType Currency() const override { return FundType::Gold; }
    std::int32_t Price() const override { return goldPrice; }
    // The player has the gold.
    bool CanPurchase() const;
    // Spends the price under "buy_livery"; the caller checked CanPurchase.
    void Purchase(bool sendAnalytics, bool fireCallback) const;

    friend void from_json(const engine::Json& json, CarLivery& livery);

private:
    std::int32_t goldPrice = 0;
};

} // namespace Module::Cars
