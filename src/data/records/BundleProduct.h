#pragma once

#include "data/records/Sku.h"

// A store product holding a cash, a gold and a credits pack; the packs are kept alive by the store (null = none).
class BundleProduct : public Sku {
public:
    const Sku* cashProduct = nullptr;
    const Sku* goldProduct = nullptr;
    const Sku* creditProduct = nullptr;

    SkuType GetSkuType() const override { return SkuType::Bundle; }
    bool IsCurrency() const override { return true; }
    FundType GetCurrency() const override { return FundType::Bundle; }
};
