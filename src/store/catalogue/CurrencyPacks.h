#pragma once

#include "data/records/Sku.h"

namespace Module::Store {

// A pack of one currency: the purchase adds its amount to the balance, then books it.
template <SkuType Kind, FundType Fund> class CurrencyPack : public Sku {
public:
    SkuType GetSkuType() const override { return Kind; }
    bool IsCurrency() const override { return true; }
    FundType GetCurrency() const override { return Fund; }
    // The title as it stands, then the currency's name.
    std::string DisplayName() const override;
    void SetPurchased() override;
};

using CashProduct = CurrencyPack<SkuType::Cash, FundType::Cash>;
using GoldProduct = CurrencyPack<SkuType::Gold, FundType::Gold>;
using CreditProduct = CurrencyPack<SkuType::Credit, FundType::Credits>;

} // namespace Module::Store
