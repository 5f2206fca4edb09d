#pragma once

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarOptimizationSettings.h"
#include "cars/catalogue/CarSpecs.h"
#include "data/records/CarGroup.h"
#include "engine/core/JsonFwd.h"
#include "engine/core/StaticState.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Module::Cars {

// One car group's catalogue record, and the static catalogue over all six groups. A car id alone tells its group;
// each group is a named settings asset loaded on first use and unloaded by the garage when no longer needed.
// Cars are shared so that the versus car list can keep the cars it found across a group's unloading.
class CarDB {
public:
    using CarList = std::vector<std::shared_ptr<Car>>;

    std::optional<CarOptimizationSettings> optimization;
    CarSpecs specs;
    // In catalogue order; entries may be empty.
    CarList cars;

    // The id of the last car handed out as a random rival; -1 before the first.
    static inline std::int32_t lastRivalCarId = -1;
    // The versus cars in series order, found once for the whole run.
    static inline CarList vsCars;
    static inline const bool rivalsResetRegistered = engine::StaticState::AddReset([] {
        lastRivalCarId = -1;
        vsCars = {};
    });

    // The car of this group record with the id; null when none.
    Car* FindCar(std::int32_t id) const;
    // The record's versus cars; 5 for a record without cars.
    int GetVsCarsNum() const;
    // The record's versus cars in catalogue order; none for a record without cars.
    std::optional<std::vector<Car*>> GetVsCars() const;
    // Clears the per-player caches of the record's cars.
    void Reset();

    // The group of an id's range; none for an id in no range.
    static std::optional<CarGroup> GetGroup(std::int32_t id);
    // Looks the car up in the group its id names, loading that group; null for an id in no range or no car.
    static Car* GetCar(std::int32_t id);
    // Null for a value outside the enumeration.
    static CarList* GetCarsByGroup(CarGroup group);
    // Defaults for a value outside the enumeration.
    static const CarSpecs& GetSpecs(CarGroup group);
    // Values outside the enumeration use CLASSIC.
    static const CarSpeedGroupSettings* GetSpeedProfile(CarGroup group);
    static float GetDriftMultiplier(CarGroup group, int level);
    static float GetPriceMultiplier(CarGroup group, int level);
    // Built from the versus mode's games on first use; once it holds cars it stays for the run.
    static const CarList& VsCars();
    static Car* GetVSCar(std::int32_t id);
    static Car* GetVSCarByIndex(int index);
    // Poster parts of all versus cars.
    static int GetPostersNum();
    // The versus cars of every group but BONUS.
    static int GetVSCarsNum();
    // A random rival from the group, never the previous rival when another is left.
    static Car* GetRandomCar(CarGroup group, bool eliminatePremium);
    // A random bonus rival, neither the player's car nor the previous rival when another is left.
    static Car* GetRandomBonusCar(std::int32_t playerCarId);
    // The car's low-quality render data, and its group's glass material (empty when none).
    static const CarOptimizationData* GetOptimizationData(std::int32_t carId, std::string& glassMaterial);
    static const CarOptimizationData* GetOptimizationData(const CarDB& db, std::int32_t carId);
    // Loads the group behind the loading cover, the buttons locked meanwhile, and then calls back on a later frame;
    // a group already loaded calls back at once. A failure is logged and still releases the cover and the lock.
    static void LoadInBackground(CarGroup group, std::function<void()> onLoaded);
    // Unloads the groups the player's current car does not need; without one, every group but BONUS and the car
    // settings.
    static void Unload();
    // Clears the per-player caches of the loaded groups' cars, without loading any.
    static void ResetCache();
    static bool IsLoaded(CarGroup group);

    void Read(const engine::Json& json);
};

} // namespace Module::Cars
