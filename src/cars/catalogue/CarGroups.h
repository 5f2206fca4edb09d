#pragma once

#include "cars/catalogue/CarDB.h"
#include "foundation/resources/Resource.h"

#include <cstdint>

namespace Module::Cars {

// A car group's named settings asset: its catalogue record and the range its car ids are numbered in (bounds
// included). The six groups differ only in name and range.
template <typename T, std::int32_t MinId, std::int32_t MaxId>
class CarGroupResource : public OstrelLib::ResourceSingleton::Resource<T> {
public:
    CarDB data;

    static bool Contains(std::int32_t id) { return id >= MinId && id <= MaxId; }

    bool Deserialize(const engine::Json& json) override {
        data.Read(json);
        return true;
    }
};

class RallycrossCars : public CarGroupResource<RallycrossCars, 10001, 19999> {
public:
    static constexpr const char* assetName = "RallycrossCars";
};

class ClassicCars : public CarGroupResource<ClassicCars, 30001, 499999> {
public:
    static constexpr const char* assetName = "ClassicCars";
};

class WRCCars : public CarGroupResource<WRCCars, 500001, 599999> {
public:
    static constexpr const char* assetName = "WRCCars";
};

class BonusCars : public CarGroupResource<BonusCars, 600001, 699999> {
public:
    static constexpr const char* assetName = "BonusCars";

    // The bonus car with the id (searched in this group only); null when none.
    static Car* Get(std::int32_t id) { return Instance().data.FindCar(id); }
    // The first bonus car, in catalogue order, that the player does not own; null when none.
    static Car* GetLockedCar();
};

class LegendCars : public CarGroupResource<LegendCars, 700001, 799999> {
public:
    static constexpr const char* assetName = "LegendCars";
};

class GroupBCars : public CarGroupResource<GroupBCars, 800001, 899999> {
public:
    static constexpr const char* assetName = "GroupBCars";
};

} // namespace Module::Cars
