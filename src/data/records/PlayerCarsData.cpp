/*
 * Changes the player's garage as cars are bought, granted and refunded, and answers questions
 * about it. The cars map decides what is owned, while satildi holds prices separately: Unlock does
 * not fill it, so IsCarPurchased turns true only through SetCarPurchased. Catalogue facts such as
 * a car's group come from CarCatalogueServices, and versus progress and store cars come from the
 * other records through PlayerDB. Garage points run in two counters that AddGaragePts raises
 * together: garagePts is used up by level-ups, totalGaragePts feeds GarageLevel.
 */
#include "data/records/PlayerCarsData.h"

#include "data/PlayerDB.h"
#include "data/records/PlayerGameData.h"
#include "data/records/PlayerInventoryData.h"
#include "data/records/RecordIo.h"
#include "data/services/CarCatalogueServices.h"
#include "data/services/OnlineServices.h"

#include <algorithm>

using Module::Cars::CarGroup;

// Clears the fields one by one rather than assigning a fresh object, because ltSpinnedNum has to
// survive.
void PlayerCarsData::Reset() {
    cars.clear();
    luckyTimeData.clear();
    satildi.clear();
    jackpotData.clear();
    posterData.Reset();
    garagePts = 0;
    totalGaragePts = 0;
    garageEnvId = 1;
    currentVsCarId = 0;
    currentCareerCarId = 0;
}

std::int32_t PlayerCarsData::GetTotalLuckyTimeSpins() {
    std::int32_t total = 0;
    for (auto& [carId, spins] : luckyTimeData) {
        total += spins.GetSpins();
    }
    return total;
}

Module::Cars::Car* PlayerCarsData::GetLatestLuckyTimeCar() {
    const auto latest = std::find_if(luckyTimeData.begin(), luckyTimeData.end(),
                                     [](auto& entry) { return entry.second.GetSpins() > 0; });
    // The search ends at the first record with spins, so an id of 0 there gives null without
    // looking at later records.
    if (latest == luckyTimeData.end() || latest->first == 0) {
        return nullptr;
    }
    return CarCatalogueServices::Current().GetCar(latest->first);
}

void PlayerCarsData::SetCarPurchased(const IPurchasable& purchasable) {
    satildi[purchasable.ID()] = Currency(purchasable.Currency(), purchasable.Price());
}

bool PlayerCarsData::ContainsAny(const std::vector<std::int32_t>& carIds) const {
    return std::any_of(carIds.begin(), carIds.end(), [this](std::int32_t carId) { return Contains(carId); });
}

bool PlayerCarsData::AllContains(const std::vector<std::int32_t>& carIds) const {
    // all_of is true for an empty range, so the list alone cannot tell a player without cars
    // apart.
    return !cars.empty() &&
           std::all_of(carIds.begin(), carIds.end(), [this](std::int32_t carId) { return Contains(carId); });
}

VehicleData& PlayerCarsData::GetVehicleData(std::int32_t carId) {
    if (VehicleData* owned = cars.Find(carId)) {
        return *owned;
    }
    // One member serves all cars not owned, so two references obtained for such cars point to the
    // same record and the later call overwrites the earlier contents.
    notOwned = VehicleData::Empty();
    return notOwned;
}

bool PlayerCarsData::HasPurchasedCar(CarGroup group) const {
    CarCatalogueServices& catalogue = CarCatalogueServices::Current();
    return std::any_of(cars.begin(), cars.end(),
                       [&](const auto& entry) { return catalogue.GetCarGroup(entry.first) == group; });
}

bool PlayerCarsData::HasOwnedCar(CarGroup group) const {
    if (group == CarGroup::CLASSIC) {
        return PlayerDB::Inventory().HasPurchasedPremiumCar(group) || HasPurchasedCar(group);
    }
    return !cars.empty();
}

void PlayerCarsData::Unlock(const IPurchasable& purchasable, std::uint8_t liveryId) {
    if (!Contains(purchasable.ID())) {
        VehicleData& added = cars[purchasable.ID()] = VehicleData::Create(purchasable.ID(), liveryId);
        added.spent = Currency(purchasable.Currency(), purchasable.Price());
    }
    // Runs for a car already owned too: the cache is cleared and the save made even when no record
    // was added.
    OnlineServices::Current().ClearCache();
    PlayerDB::Save(true, "Unlock@Car");
}

void PlayerCarsData::UnlockFree(std::int32_t carId, std::uint8_t liveryId) {
    if (!Contains(carId)) {
        cars[carId] = VehicleData::Create(carId, liveryId);
    }
    OnlineServices::Current().ClearCache();
}

void PlayerCarsData::RemoveCar(std::int32_t carId) {
    if (cars.erase(carId)) {
        // Only the total shrinks; garagePts and the price in satildi stay. With a total of 100 the
        // result is 0, not -80.
        totalGaragePts = std::max(0, totalGaragePts - GarageLevelPoints);
    }
}

int PlayerCarsData::GetCarsNum() const {
    CarCatalogueServices& catalogue = CarCatalogueServices::Current();
    return static_cast<int>(
        std::count_if(cars.begin(), cars.end(), [&](const auto& entry) { return catalogue.IsOwned(entry.first); }));
}

int PlayerCarsData::GarageLevel() const {
    if (totalGaragePts == 0) {
        return 0;
    }
    // The cast drops the fraction: 450 points give 2.5 and so level 2.
    return static_cast<int>(static_cast<float>(totalGaragePts) / static_cast<float>(GarageLevelPoints));
}

void PlayerCarsData::AddGaragePts(std::int16_t points) {
    garagePts = static_cast<std::int16_t>(garagePts + points);
    totalGaragePts += points;
}

// Uses up whole levels and keeps the remainder for the next one. 400 points go to 220, then 40,
// and the single true stands for both levels, so callers needing the number must use GarageLevel.
bool PlayerCarsData::CheckGarageLevelUp() {
    if (garagePts < GarageLevelPoints) {
        return false;
    }
    while (garagePts >= GarageLevelPoints) {
        garagePts = static_cast<std::int16_t>(garagePts - GarageLevelPoints);
    }
    return true;
}

Module::Cars::Car* PlayerCarsData::GetVSCarForPush() const {
    if (cars.empty()) {
        return nullptr;
    }
    CarCatalogueServices& catalogue = CarCatalogueServices::Current();
    const PlayerGameData& games = PlayerDB::Games();
    auto completed = [&](std::int32_t carId) {
        return std::find(games.completedVSGames.begin(), games.completedVSGames.end(), carId) !=
               games.completedVSGames.end();
    };
    // The current versus car comes first if its game is not completed and it is not in repair. It
    // need not be owned: a missing record passes the repair check.
    if (currentVsCarId != 0) {
        const VehicleData* current = cars.Find(currentVsCarId);
        if ((current == nullptr || !current->IsInRepairMode()) && !completed(currentVsCarId)) {
            if (Module::Cars::Car* car = catalogue.GetCar(currentVsCarId)) {
                return car;
            }
        }
    }
    // Otherwise the first suitable car of an unlocked group wins at once. A car the catalogue
    // counts as purchased is only remembered, and is used when the whole map held no car of an
    // unlocked group.
    Module::Cars::Car* bought = nullptr;
    for (const auto& [carId, record] : cars) {
        if (completed(carId) || record.IsInRepairMode() || !catalogue.IsVSCar(carId)) {
            continue;
        }
        Module::Cars::Car* car = catalogue.GetCar(carId);
        const std::optional<CarGroup> group = catalogue.GetCarGroup(carId);
        if (car == nullptr || !group) {
            continue;
        }
        if (games.IsCarGroupUnlocked(*group)) {
            return car;
        }
        if (bought == nullptr && catalogue.IsPurchased(carId)) {
            bought = car;
        }
    }
    return bought;
}

std::int32_t PlayerCarsData::GetPosterHighlightCar() const {
    return posterData.highlightPosters.empty() ? -1 : posterData.highlightPosters.begin()->first;
}

void to_json(engine::Json& json, const PlayerCarsData& record) {
    RecordIo::Write(json, record);
}

void from_json(const engine::Json& json, PlayerCarsData& record) {
    RecordIo::Read(json, record);
}
