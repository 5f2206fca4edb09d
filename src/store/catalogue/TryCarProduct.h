#pragma once

#include "data/records/Sku.h"

namespace Module::Store {

// One race series of a bonus car, tried once in a timed event.
class TryCarProduct : public Sku {
public:
    SkuType GetSkuType() const override { return SkuType::TryCar; }
};

} // namespace Module::Store
