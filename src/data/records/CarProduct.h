#pragma once

#include "data/records/Sku.h"

#include <cstdint>

// A store product selling one car.
class CarProduct : public Sku {
public:
    std::int32_t carId = 0;

    SkuType GetSkuType() const override { return SkuType::Car; }
};
