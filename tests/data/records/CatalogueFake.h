#pragma once

#include "data/records/OrderedMap.h"
#include "data/services/CarCatalogueServices.h"

#include <cstdint>
#include <string>
#include <vector>

namespace data_test {

// A catalogue of the cars a test names: their bonus-race prizes and model names, and how many versus cars exist.
class FakeCatalogue : public CarCatalogueServices {
public:
    struct CarFacts {
        std::int32_t bonusSpins = 0;
        std::string model;
    };

    std::optional<std::int32_t> GetBonusSpins(std::int32_t carId) override {
        const CarFacts* car = cars.Find(carId);
        return car != nullptr ? std::optional(car->bonusSpins) : std::nullopt;
    }
    std::string GetModelName(std::int32_t carId) override {
        const CarFacts* car = cars.Find(carId);
        return car != nullptr ? car->model : std::string();
    }
    int GetVSCarsNum() override { return vsCarsNum; }
    // Records the ids asked for; the test's cars are not catalogue cars.
    Module::Cars::Car* GetCar(std::int32_t carId) override {
        asked.push_back(carId);
        return nullptr;
    }

    OrderedMap<std::int32_t, CarFacts> cars;
    int vsCarsNum = 0;
    std::vector<std::int32_t> asked;
};

} // namespace data_test
