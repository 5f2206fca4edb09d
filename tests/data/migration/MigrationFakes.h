#pragma once

#include "data/services/BonusSpinServices.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/MigrationDialogServices.h"

#include <cstdint>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace data_test {

// Catalogue cars by id: whether each is owned, a versus car, and its bonus-race prizes.
class MigrationCatalogue : public CarCatalogueServices {
public:
    struct Facts {
        bool owned = true;
        bool vsCar = false;
        std::int32_t bonusSpins = 0;
    };

    // A marker, never dereferenced: the migration only asks whether the catalogue has the car.
    Module::Cars::Car* GetCar(std::int32_t carId) override {
        if (failing) {
            throw std::runtime_error("catalogue unavailable");
        }
        return cars.contains(carId) ? reinterpret_cast<Module::Cars::Car*>(&marker) : nullptr;
    }
    bool IsOwned(std::int32_t carId) override { return cars.contains(carId) && cars[carId].owned; }
    bool IsVSCar(std::int32_t carId) override { return cars.contains(carId) && cars[carId].vsCar; }
    std::optional<std::int32_t> GetBonusSpins(std::int32_t carId) override {
        return cars.contains(carId) ? std::optional(cars[carId].bonusSpins) : std::nullopt;
    }

    std::map<std::int32_t, Facts> cars;
    bool failing = false;

private:
    int marker = 0;
};

class FakeBonusSpins : public BonusSpinServices {
public:
    std::int32_t GetUncollectedPosterPartsNum(std::int32_t carId) override {
        return posters.contains(carId) ? posters[carId] : 0;
    }
    std::int32_t GetUnplayedBonusRacesNum() override { return unplayedBonusRaces; }

    std::map<std::int32_t, std::int32_t> posters;
    std::int32_t unplayedBonusRaces = 0;
};

// A dialog that stays on screen for a number of frames.
class FakeDialog : public MigrationDialogServices {
public:
    void ShowConfirmation(const std::string& titleKey, const std::string& messageKey,
                          const std::string& buttonKey) override {
        shown.push_back(titleKey + "|" + messageKey + "|" + buttonKey);
    }
    bool IsPopupDisplayed() override { return !shown.empty() && framesOpen-- > 0; }

    std::vector<std::string> shown;
    int framesOpen = 3;
};

} // namespace data_test
