/*
 * Describes a store product by its car ids and their group, and answers whether a car belongs to
 * it.
 */
#pragma once

#include "data/records/CarGroup.h"
#include "data/records/Sku.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// A store product selling several cars of one group.
class CarBundleProduct : public Sku {
public:
    std::vector<std::int32_t> cars;
    Module::Cars::CarGroup carGroup = Module::Cars::CarGroup::CLASSIC;

    SkuType GetSkuType() const override { return SkuType::CarBundle; }
    Module::Cars::CarGroup GetCarGroup() const { return carGroup; }
    // A linear search; an empty list contains no car.
    bool Contains(std::int32_t carId) const { return std::find(cars.begin(), cars.end(), carId) != cars.end(); }
};
