#pragma once

#include "data/records/IPremiumPlan.h"
#include "data/records/Sku.h"

#include <cstdint>

namespace Module::Store {

// Repair products are data only: kept in the catalogue, never sold through the store.
class RepairProduct : public Sku {
public:
    bool isTimed = false;
    IPremiumPlan::Period validty = IPremiumPlan::Period::Day;
    std::int16_t reduceTimePercent = 50;

    SkuType GetSkuType() const override { return SkuType::Repair; }
};

} // namespace Module::Store
