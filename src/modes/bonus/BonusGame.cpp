/*
 * Ties a bonus series to its car and to the player's record, both looked up by carId; progress is
 * read from the record on each call and not stored here.
 */
#include "modes/bonus/BonusGame.h"

#include "cars/catalogue/CarGroups.h"
#include "data/records/PlayerGameData.h"

namespace Module::Core {

Cars::Car* BonusGame::GetCar() {
    // A lookup that gives null is not remembered, so the next call tries again.
    if (!car) {
        car = Cars::BonusCars::Get(carId);
    }
    return car;
}

BonusGameData* BonusGame::Data() const {
    return PlayerDB::Games().GetBonusGameData(carId);
}

int BonusGame::GetNextRaceIndex() const {
    const BonusGameData* data = Data();
    return data ? data->RaceInd() : 0;
}

bool BonusGame::IsCompleted() const {
    return PlayerDB::Games().IsBonusGameCompleted(carId);
}

int BonusGame::GetRaceIndex(const BonusRace& race) const {
    for (std::size_t index = 0; index < races.size(); ++index) {
        if (&races[index] == &race) {
            return static_cast<int>(index);
        }
    }
    return -1;
}

} // namespace Module::Core
