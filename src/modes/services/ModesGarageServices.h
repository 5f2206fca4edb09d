#pragma once

#include "data/services/ServiceSlot.h"

namespace Module::Core {

// What the game modes tell the garage menus. The garage installs its implementation; without one nobody watches
// the fuel after a race.
class ModesGarageServices : public ServiceSlot<ModesGarageServices> {
public:
    virtual ~ModesGarageServices() = default;

    // A race ended or was left: the fuel watcher offers fuel back in the menus (FuelChecker.gameOver).
    virtual void RaceEnded() {}
};

} // namespace Module::Core
