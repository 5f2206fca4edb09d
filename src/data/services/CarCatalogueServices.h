#pragma once

#include "data/records/CarGroup.h"
#include "data/records/IPurchasable.h"
#include "data/services/ServiceSlot.h"

#include <cstdint>
#include <optional>
#include <string>

namespace Module::Cars {
class Car;
}

// What the player data asks of the car catalogue.
class CarCatalogueServices : public ServiceSlot<CarCatalogueServices> {
public:
    virtual ~CarCatalogueServices() = default;

    // Drops the catalogue's per-car caches of the player's records, after the records were replaced.
    virtual void ResetCache() {}

    // The catalogue car of an id; null when there is none.
    virtual Module::Cars::Car* GetCar(std::int32_t carId) {
        (void)carId;
        return nullptr;
    }
    // The catalogue car of an id with its price and price currency; null when there is none.
    virtual const IPurchasable* GetPurchasable(std::int32_t carId) {
        (void)carId;
        return nullptr;
    }
    // The group of the catalogue car of an id; none when there is no such car.
    virtual std::optional<Module::Cars::CarGroup> GetCarGroup(std::int32_t carId) {
        (void)carId;
        return std::nullopt;
    }
    // The catalogue car exists and counts as owned by the player (unlocked and earned).
    virtual bool IsOwned(std::int32_t carId) {
        (void)carId;
        return false;
    }
    // The catalogue car exists and has a versus series.
    virtual bool IsVSCar(std::int32_t carId) {
        (void)carId;
        return false;
    }
    // The catalogue car exists and was bought, not only unlocked.
    virtual bool IsPurchased(std::int32_t carId) {
        (void)carId;
        return false;
    }
    // The poster parts of the catalogue car the player has not collected yet; 0 when there is no such car.
    virtual std::int32_t GetUncollectedPosterPartsNum(std::int32_t carId) {
        (void)carId;
        return 0;
    }
    // The player won every race of the catalogue car's versus series, or did every one of its bonus races.
    virtual bool AreVsRacesComplete(std::int32_t carId) {
        (void)carId;
        return false;
    }
    virtual bool AreBonusRacesComplete(std::int32_t carId) {
        (void)carId;
        return false;
    }
    // The number of catalogue cars with a versus series.
    virtual int GetVSCarsNum() { return 0; }
    // The bonus-race prizes of the catalogue car's spins; none when there is no such car.
    virtual std::optional<std::int32_t> GetBonusSpins(std::int32_t carId) {
        (void)carId;
        return std::nullopt;
    }
    // The catalogue car's model name; empty when there is no such car.
    virtual std::string GetModelName(std::int32_t carId) {
        (void)carId;
        return {};
    }
};
