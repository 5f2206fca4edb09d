#pragma once

#include "data/records/Currency.h"
#include "data/records/Money.h"
#include "data/records/SkuType.h"
#include "engine/device/Purchasing.h"
#include "engine/math/Vector3.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// A product of the store catalogue, as the player data reads it. The store derives its products from this (and
// from CarProduct, CarBundleProduct and BundleProduct) and keeps them alive.
class Sku {
public:
    // Selects the ad-free period after a purchase.
    enum class Tier : std::uint8_t { Tier1 = 0, Tier2 = 1, Tier3 = 2, Tier4 = 3, Tier5 = 4 };
    // Milliseconds after buying a product of each tier during which no interstitial is shown: 1, 3, 7, 14 and 30
    // days.
    static constexpr std::array<std::int64_t, 5> AdTimesMs = {86'400'000, 259'200'000, 604'800'000, 1'209'600'000,
                                                              2'592'000'000};

    virtual ~Sku() = default;

    std::string id;
    // Inactive products are left out of the catalogue.
    bool active = true;
    engine::StoreProductType productType = engine::StoreProductType::Consumable;
    // The name (a localization key, shown as it is for currency packs and cars).
    std::string title;
    Tier tier = Tier::Tier1;
    // Sold as an offer.
    bool offer = false;
    // How many times it may be offered; 0 = no limit.
    std::uint8_t offerNum = 0;
    // Seconds an offer of it runs; 0 means a day, set on the first offer.
    std::int32_t timeLimit = 0;
    std::int32_t amount = 0;
    std::int32_t ID = 0;
    // The format key of the discount label (one placeholder), and the discount it shows.
    std::string description;
    std::int32_t discount = 0;
    bool best = false;
    bool popular = false;
    std::string spritename;
    float yOffset = 0.0f;
    engine::Vector3 storeImgPos;
    // The price as the store reports it at start-up: the amount, the currency's symbol and the ready text.
    Money price;
    std::string isoCurrencyCode = "$";
    std::string storePrice;
    // The store's data of its last purchase.
    std::string lastPurchaseToken;
    std::string lastOrderId;
    // Unix milliseconds.
    std::int64_t lastPurchaseDate = 0;
    std::vector<Currency> gifts;

    virtual SkuType GetSkuType() const = 0;
    virtual bool IsCurrency() const { return false; }
    virtual FundType GetCurrency() const { return FundType::Cash; }
    virtual bool CanOffer() const { return !IsPurchased(); }
    virtual std::string DisplayName() const { return id; }
    // Milliseconds after its purchase during which no interstitial is shown; 0 for a tier without a period.
    std::int64_t GetDisableAdsTime() const;

    // Grants the goods and books the purchase.
    virtual void SetPurchased();
    // Takes the purchase back: a pending one is dropped, a non-consumable's records go.
    virtual void SetRefunded();
    // A non-consumable with a purchase record.
    virtual bool IsPurchased() const;
    bool IsNonConsumable() const { return productType == engine::StoreProductType::NonConsumable; }
    bool HasGift() const { return !gifts.empty(); }
};
