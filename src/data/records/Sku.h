#pragma once

#include "data/records/Currency.h"
#include "data/records/SkuType.h"

#include <cstdint>
#include <string>
#include <vector>

// A product of the store catalogue, as the player data reads it. The store derives its products from this (and
// from CarProduct, CarBundleProduct and BundleProduct) and keeps them alive.
class Sku {
public:
    virtual ~Sku() = default;

    std::string id;
    // Sold as an offer.
    bool offer = false;
    // How many times it may be offered; 0 = no limit.
    std::uint8_t offerNum = 0;
    // Seconds an offer of it runs; 0 means a day, set on the first offer.
    std::int32_t timeLimit = 0;
    std::int32_t amount = 0;
    std::int32_t ID = 0;
    // The store's data of its last purchase.
    std::string lastPurchaseToken;
    std::string lastOrderId;
    std::int64_t lastPurchaseDate = 0;
    std::vector<Currency> gifts;

    virtual SkuType GetSkuType() const = 0;
    virtual bool IsCurrency() const { return false; }
    virtual FundType GetCurrency() const { return FundType::Cash; }
    virtual bool CanOffer() const { return true; }
    virtual std::string DisplayName() const { return id; }
    // Milliseconds after its purchase during which no interstitial is shown.
    virtual std::int64_t GetDisableAdsTime() const { return 0; }
};
