/*
 * Stands in for the services that the save migration asks about cars, bonus races, trophies,
 * seasons, languages and its dialog. A test fills the public members and installs the object as
 * the current service; the migration's questions are then answered from those members. Lookups
 * check that a key exists before indexing, because indexing a std::map would add the missing
 * entry. Unknown keys give null, an empty optional or a neutral value, as each interface allows.
 * The catalogue can also be told to fail, which breaks a migration midway.
 */
#pragma once

#include "data/services/BonusSpinServices.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/LocalizationServices.h"
#include "data/services/MigrationDialogServices.h"
#include "data/services/ProgressionServices.h"
#include "data/services/TrophyServices.h"

#include <cstdint>
#include <map>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace data_test {

// Catalogue cars by id: whether each is owned, a versus car, its bonus-race prizes, its price, its posters and its
// finished series.
class MigrationCatalogue : public CarCatalogueServices {
public:
    // The defaults describe an owned ordinary car at a price of 0 with nothing left to collect, so
    // cars[5] = {} is enough to put an owned car into the catalogue.
    struct Facts {
        bool owned = true;
        bool vsCar = false;
        std::int32_t bonusSpins = 0;
        FundType priceType = FundType::Cash;
        std::int32_t price = 0;
        std::int32_t uncollectedPosters = 0;
        bool vsComplete = false;
        bool bonusComplete = false;
    };

    // A marker, never dereferenced: the migration only asks whether the catalogue has the car.
    Module::Cars::Car* GetCar(std::int32_t carId) override {
        if (failing) {
            throw std::runtime_error("catalogue unavailable");
        }
        return cars.contains(carId) ? reinterpret_cast<Module::Cars::Car*>(&marker) : nullptr;
    }
    // Without the contains check, asking about an unknown car would insert a default entry, and
    // that entry counts as owned.
    bool IsOwned(std::int32_t carId) override { return cars.contains(carId) && cars[carId].owned; }
    bool IsVSCar(std::int32_t carId) override { return cars.contains(carId) && cars[carId].vsCar; }
    // An empty optional means that the car is unknown; 0 means a known car without bonus-race
    // prizes.
    std::optional<std::int32_t> GetBonusSpins(std::int32_t carId) override {
        return cars.contains(carId) ? std::optional(cars[carId].bonusSpins) : std::nullopt;
    }
    std::int32_t GetUncollectedPosterPartsNum(std::int32_t carId) override {
        return cars.contains(carId) ? cars[carId].uncollectedPosters : 0;
    }
    bool AreVsRacesComplete(std::int32_t carId) override { return cars.contains(carId) && cars[carId].vsComplete; }
    bool AreBonusRacesComplete(std::int32_t carId) override {
        return cars.contains(carId) && cars[carId].bonusComplete;
    }
    const IPurchasable* GetPurchasable(std::int32_t carId) override {
        if (!cars.contains(carId)) {
            return nullptr;
        }
        // Rebuilt from the current facts on each call and kept in the map, so the returned pointer
        // stays valid after the call. Another call for the same car overwrites that object in
        // place.
        return &(priced[carId] = Priced(carId, cars[carId]));
    }

    std::map<std::int32_t, Facts> cars;
    // Makes GetCar throw; the other queries go on answering.
    bool failing = false;

private:
    class Priced : public IPurchasable {
    public:
        // Needed by priced[carId], which default-constructs an entry before it is assigned.
        Priced() = default;
        Priced(std::int32_t id, const Facts& facts) : id(id), type(facts.priceType), price(facts.price) {}
        std::int32_t ID() const override { return id; }
        FundType Currency() const override { return type; }
        std::int32_t Price() const override { return price; }

    private:
        std::int32_t id = 0;
        FundType type = FundType::Cash;
        std::int32_t price = 0;
        std::int32_t uncollectedPosters = 0;
        bool vsComplete = false;
        bool bonusComplete = false;
    };

    int marker = 0;
    std::map<std::int32_t, Priced> priced;
};

class FakeBonusSpins : public BonusSpinServices {
public:
    std::int32_t GetUnplayedBonusRacesNum() override { return unplayedBonusRaces; }

    std::int32_t unplayedBonusRaces = 0;
};

class FakeTrophies : public TrophyServices {
public:
    std::optional<TrophyInfo> GetTrophy(TrophySlot slot) override {
        return trophies.contains(slot) ? std::optional(trophies[slot]) : std::nullopt;
    }

    std::map<TrophySlot, TrophyInfo> trophies;
};

// Career seasons by index.
class FakeSeasons : public ProgressionServices {
public:
    // The map does not own the seasons; the test must keep them alive while the fake is in use.
    const ICareerSeason* GetCareerSeason(int seasonInd) override {
        return seasons.contains(seasonInd) ? seasons[seasonInd] : nullptr;
    }
    // An unknown season gives an empty list, the same answer as a season without car groups.
    std::vector<Module::Cars::CarGroup> GetSeasonCarGroups(int seasonInd) override {
        return groups.contains(seasonInd) ? groups[seasonInd] : std::vector<Module::Cars::CarGroup>{};
    }

    std::map<int, const ICareerSeason*> seasons;
    std::map<int, std::vector<Module::Cars::CarGroup>> groups;
};

// A localization manager offering these languages on a device set to one of them.
class FakeLanguages : public LocalizationServices {
public:
    std::vector<std::string> Languages() override { return offered; }
    std::string SystemLang2Lang() override { return device; }

    std::vector<std::string> offered{"DE", "EN", "ES", "FR", "ID", "IT", "PT", "TR"};
    // Returned as it stands, without a check that it is among the offered languages.
    std::string device = "EN";
};

// A dialog that stays on screen for a number of frames.
class FakeDialog : public MigrationDialogServices {
public:
    void ShowConfirmation(const std::string& titleKey, const std::string& messageKey,
                          const std::string& buttonKey) override {
        shown.push_back(titleKey + "|" + messageKey + "|" + buttonKey);
    }
    // Each call uses up one frame, so it has to be polled once per frame. With framesOpen at 3 it
    // answers true three times and false from then on. The count starts once a dialog was shown,
    // because the left side is tested first; showing a second dialog does not refill it.
    bool IsPopupDisplayed() override { return !shown.empty() && framesOpen-- > 0; }

    std::vector<std::string> shown;
    int framesOpen = 3;
};

} // namespace data_test
