/*
 * Reads a versus series from its data and answers how far the player is through it. Progress and
 * completion are read from the player's record by carId at each call, so answers change as soon as
 * that record does. The jackpot marks are stored on the races and stay as they were until
 * CheckJackpotRaces runs again.
 */
#include "modes/versus/VSGame.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "data/PlayerDB.h"
#include "data/records/LuckyTimeData.h"
#include "data/records/PlayerCarsData.h"
#include "data/records/PlayerGameData.h"
#include "data/records/VehicleData.h"
#include "engine/core/Json.h"

#include <algorithm>
#include <cmath>

namespace Module::Core {

bool VSGame::Deserialize(const engine::Json& data) {
    carId = engine::JsonValue(data, "carId", carId);
    maxCashPerRace = engine::JsonValue(data, "maxCashPerRace", maxCashPerRace);
    races = engine::JsonValue(data, "races", std::vector<VSRace>{});
    return true;
}

Cars::Car* VSGame::GetCar() const {
    return Cars::CarDB::GetCar(carId);
}

VehicleData& VSGame::CarData() const {
    return PlayerDB::Cars().GetVehicleData(carId);
}

VSRace VSGame::GetRace(int index) const {
    return index >= 0 && index < GetRacesNum() ? races[static_cast<std::size_t>(index)] : VSRace::Empty();
}

int VSGame::GetNextRaceIndex() const {
    return PlayerDB::Games().GetVSRaceInd(carId);
}

bool VSGame::IsCompleted() const {
    return PlayerDB::Games().IsVSGameComplete(carId);
}

// Three races won out of seven give 42.86, rounded up to 43. The cap keeps a saved index beyond a
// shortened list at 100.
int VSGame::GetProgressPercent() const {
    if (!CarData().IsValid() || GetRacesNum() == 0) {
        return 0;
    }
    if (IsCompleted()) {
        return 100;
    }
    const int next = GetNextRaceIndex();
    if (next == 0) {
        return 0;
    }
    const float percent = std::ceil(static_cast<float>(next) * 100.0f / static_cast<float>(GetRacesNum()));
    return std::min(static_cast<int>(percent), 100);
}

void VSGame::CheckJackpotRaces() {
    const Cars::Car* car = GetCar();
    if (races.empty() || !car) {
        return;
    }
    // The last race's spins are taken off before the walk starts. With 30 spins remaining and
    // jackpot races of 10 each, left runs 20, 10, 0, so the last two races are marked.
    std::int32_t left = car->LuckyTime().GetRemainingSpins() - races.back().spins;
    for (auto race = races.rbegin(); race != races.rend(); ++race) {
        race->IsJackpot = race->jackpot && race->spins > 0 && left > 0;
        if (race->IsJackpot) {
            left -= race->spins;
        }
    }
}

std::map<int, std::pair<std::int32_t, std::int32_t>> VSGame::GetJackpotRaces() const {
    std::map<int, std::pair<std::int32_t, std::int32_t>> jackpots;
    for (int index = 0; index < GetRacesNum(); ++index) {
        const VSRace& race = races[static_cast<std::size_t>(index)];
        if (race.jackpot) {
            jackpots[index] = {race.spins, race.rewards.empty() ? 0 : race.rewards.front().value};
        }
    }
    return jackpots;
}

} // namespace Module::Core
