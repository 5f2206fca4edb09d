/*
 * Looks up a catalogue car and sets the player's record of it to an upgrade level. Both arguments
 * are checked before the record is touched, so a failed call changes nothing but the error text.
 */
#include "tools/CatalogueCar.h"

#include "cars/catalogue/Car.h"
#include "cars/catalogue/CarDB.h"
#include "cars/catalogue/CarSettings.h"
#include "cars/catalogue/Upgrades.h"
#include "data/PlayerDB.h"
#include "data/records/PlayerCarsData.h"

#include <algorithm>

namespace Module::Cars {

const Car* PrepareCatalogueCar(std::int32_t id, int level, std::string& error) {
    Car* car = CarDB::GetCar(id);
    if (!car) {
        error = "no catalogue car has the id " + std::to_string(id);
        return nullptr;
    }
    if (level < 0 || level > Upgrades::MAX_LEVEL) {
        error = "the level " + std::to_string(level) + " is beyond the catalogue's levels 0 to " +
                std::to_string(Upgrades::MAX_LEVEL);
        return nullptr;
    }
    const int rows = CarSettings::Instance().GetUpgradesSpecsNum();
    PlayerDB::Cars().UnlockFree(id, 1);
    // The record counts single upgrades, one per row and level: 5 rows at level 3 give 15. The
    // clamp keeps a large product from wrapping in the 8-bit field.
    PlayerDB::Cars().GetVehicleData(id).upgradedNum = static_cast<std::uint8_t>(std::clamp(rows * level, 0, 255));
    return car;
}

} // namespace Module::Cars
