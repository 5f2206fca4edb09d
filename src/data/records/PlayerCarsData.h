#pragma once

#include "data/records/CarGroup.h"
#include "data/records/Currency.h"
#include "data/records/IPurchasable.h"
#include "data/records/JackpotData.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/OrderedMap.h"
#include "data/records/PosterData.h"
#include "data/records/VehicleData.h"
#include "engine/core/JsonFwd.h"

#include <cstdint>
#include <vector>

// The player's garage: owned cars and their state, prices paid, garage points and environment, bonus-spin data,
// posters, and the current versus and career cars.
class PlayerCarsData {
public:
    // Garage points per garage level; also what an unlocked car brings.
    static constexpr std::int32_t GarageLevelPoints = 180;

    // Price paid per bought car id; a key means bought, not only unlocked.
    OrderedMap<std::int32_t, Currency> satildi;
    // The owned cars by car id.
    OrderedMap<std::int32_t, VehicleData> cars;
    std::int16_t garagePts = 0;
    std::int32_t totalGaragePts = 0;
    OrderedMap<std::int32_t, JackpotData> jackpotData;
    std::int32_t ltSpinnedNum = 0;
    OrderedMap<std::int32_t, LuckyTimeData> luckyTimeData;
    PosterData posterData;
    std::int32_t currentVsCarId = 0;
    std::int32_t currentCareerCarId = 0;

    bool IsCurrentGarageEnvironment(std::int32_t envId) const { return garageEnvId == envId; }
    void SetGarageEnvironment(std::int32_t envId) { garageEnvId = envId; }

    // The garage part of a profile reset; the bonus spins used stay counted.
    void Reset();
    // Records the price paid for a bought car, replacing an earlier record.
    void SetCarPurchased(const IPurchasable& purchasable);
    bool IsCarPurchased(std::int32_t carId) const { return satildi.contains(carId); }
    // The car is owned (unlocked).
    bool Contains(std::int32_t carId) const { return cars.contains(carId); }
    bool ContainsAny(const std::vector<std::int32_t>& carIds) const;
    // False without owned cars, else also true for an empty list.
    bool AllContains(const std::vector<std::int32_t>& carIds) const;
    // The car's record; for a car not owned an empty record (id 0) that is not stored: changing it changes nothing
    // saved, and the next lookup of a car not owned starts it afresh.
    VehicleData& GetVehicleData(std::int32_t carId);
    // Some owned car's catalogue car belongs to the group.
    bool HasPurchasedCar(Module::Cars::CarGroup group) const;
    // CLASSIC: a store car or an owned car of the group; any other group: any owned car at all.
    bool HasOwnedCar(Module::Cars::CarGroup group) const;
    // Adds the bought car with the price it cost (unless owned) and saves.
    void Unlock(const IPurchasable& purchasable, std::uint8_t liveryId);
    // Adds the car without a price (unless owned); no save.
    void UnlockFree(std::int32_t carId, std::uint8_t liveryId);
    // A refund: the car goes, and with it the garage points it brought (not below 0).
    void RemoveCar(std::int32_t carId);
    // The owned cars that count as owned by the catalogue's rule.
    int GetCarsNum() const;
    int GarageLevel() const;
    void AddGaragePts(std::int16_t points);
    // True when a level was gathered; the points of every gathered level are taken off.
    bool CheckGarageLevelUp();
    std::int32_t CurrentVsCarId() const { return currentVsCarId; }
    void CurrentVsCarId(std::int32_t carId) { currentVsCarId = carId; }
    // The car to name in a versus reminder; null for none.
    Module::Cars::Car* GetVSCarForPush() const;
    // The first car with poster parts not yet shown; -1 for none.
    std::int32_t GetPosterHighlightCar() const;
    void PostersHighlighted(std::int32_t carId) { posterData.PostersHighlighted(carId); }
    // The car's bonus-spin records, created when missing.
    JackpotData& GetJackpotData(std::int32_t carId) { return jackpotData[carId]; }
    LuckyTimeData& GetLuckyTimeData(std::int32_t carId) { return luckyTimeData[carId]; }
    // Grants bonus spins to the car (see LuckyTimeData::AddSpins).
    void AddSpins(std::int32_t carId, std::int32_t spins) { GetLuckyTimeData(carId).AddSpins(spins, carId); }
    // The spins the player can play now, over all cars.
    std::int32_t GetTotalLuckyTimeSpins();
    std::int32_t GetLuckyTimeSpins() { return GetTotalLuckyTimeSpins(); }
    // The catalogue car of the first record with spins to play; null for none.
    Module::Cars::Car* GetLatestLuckyTimeCar();

    template <typename Self, typename Visit> static void Fields(Self& self, Visit& visit) {
        visit("satildi", self.satildi);
        visit("cars", self.cars);
        visit("garageEnvId", self.garageEnvId);
        visit("garagePts", self.garagePts);
        visit("totalGaragePts", self.totalGaragePts);
        visit("jackpotData", self.jackpotData);
        visit("ltSpinnedNum", self.ltSpinnedNum);
        visit("luckyTimeData", self.luckyTimeData);
        visit("posterData", self.posterData);
        visit("currentVsCarId", self.currentVsCarId);
        visit("currentCareerCarId", self.currentCareerCarId);
    }
    friend void to_json(engine::Json& json, const PlayerCarsData& record);
    friend void from_json(const engine::Json& json, PlayerCarsData& record);

private:
    // The selected garage environment.
    std::int32_t garageEnvId = 1;
    // What GetVehicleData hands out for a car not owned; never saved.
    VehicleData notOwned;
};
