#pragma once

#include "data/records/Currency.h"
#include "data/records/JackpotData.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/OrderedMap.h"
#include "data/records/PosterData.h"
#include "data/records/RecordIo.h"
#include "data/records/VehicleData.h"

#include <cstdint>

// The player's garage: owned cars and their state, prices paid, garage points and environment, bonus-spin data,
// posters, and the current versus and career cars.
class PlayerCarsData {
public:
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
    friend void to_json(engine::Json& json, const PlayerCarsData& record) { RecordIo::Write(json, record); }
    friend void from_json(const engine::Json& json, PlayerCarsData& record) { RecordIo::Read(json, record); }

private:
    // The selected garage environment.
    std::int32_t garageEnvId = 1;
};
