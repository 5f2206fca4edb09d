#pragma once

#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/VehicleData.h"
#include "engine/core/Json.h"
#include "engine/resources/Asset.h"

#include <cstdint>
#include <vector>

namespace Module::Cars {
class Car;
}

namespace Module::Core {

// A series of races driven with one car, its progress kept in the player's saved record TData.
// Data: {"oldRacesNum", "carId", "races": [race, ...]}.
template <typename TData, typename TRace> class Game : public engine::Asset {
public:
    // The race count of an earlier content version; 0 when unchanged.
    std::int32_t oldRacesNum = 0;
    std::int32_t carId = 0;
    std::vector<TRace> races;

    bool Deserialize(const engine::Json& data) override {
        oldRacesNum = engine::JsonValue(data, "oldRacesNum", oldRacesNum);
        carId = engine::JsonValue(data, "carId", carId);
        races = engine::JsonValue(data, "races", std::vector<TRace>{});
        return true;
    }

    virtual Cars::Car* GetCar() = 0;
    // The player's saved record of the series; null when none.
    virtual TData* Data() const = 0;
    virtual TRace CreateEmptyRace() const = 0;
    virtual int GetNextRaceIndex() const {
        const TData* data = Data();
        return CarData().IsValid() && data ? data->RaceInd() : 0;
    }
    virtual bool IsCompleted() const = 0;
    virtual int GetRacesNum() const { return static_cast<int>(races.size()); }

    int OldRacesNum() const { return oldRacesNum != 0 ? oldRacesNum : GetRacesNum(); }
    // The race at the index; outside the list a new empty race, so callers always have one to drive.
    TRace GetRace(int index) const {
        return index >= 0 && index < GetRacesNum() ? races[static_cast<std::size_t>(index)] : CreateEmptyRace();
    }
    // The player's saved state of the car.
    VehicleData& CarData() const { return PlayerDB::Cars().GetVehicleData(carId); }
};

} // namespace Module::Core
